/*
 * Changes a device's permissions and runs code as a user whom they shut out. Both helpers branch
 * on whether the effective user is root: refuseDevice() then relies on owner and group, and
 * runAs() gives up root in a forked child. The child's text returns to the parent through a pipe,
 * and its exit status tells whether the text is complete.
 */
#include "OrdinaryUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ordinaryuser {

namespace {

constexpr gid_t kNobody = 65534;
constexpr gid_t kDialoutFallback = 20; // Debian's number of "dialout"

std::string groupName(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry ? std::string(entry->gr_name) : std::to_string(gid);
}

// The user id goes last, since changing groups needs the privileges that setuid() gives up. Root's
// supplementary groups are cleared because one of them could still open the device.
bool dropToNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

} // namespace

std::string refuseDevice(const std::string& path) {
    if (::geteuid() != 0) {
        EXPECT_EQ(::chmod(path.c_str(), 0), 0) << path;
        struct stat device {};
        EXPECT_EQ(::stat(path.c_str(), &device), 0);
        return groupName(device.st_gid);
    }
    const group* dialout = ::getgrnam("dialout");
    const gid_t gid = dialout ? dialout->gr_gid : kDialoutFallback;
    EXPECT_EQ(::chown(path.c_str(), 0, gid), 0) << path;
    // Owner and group may read and write, others nothing; "nobody" without supplementary groups
    // counts as one of the others.
    EXPECT_EQ(::chmod(path.c_str(), 0660), 0) << path;
    return groupName(gid);
}

std::string runAs(const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "child failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 && !dropToNobody())
            ::_exit(1);
        const std::string text = work();
        // _exit() on the next line skips the exit handlers and static destructors that the child
        // inherited from the test process.
        const bool written = ::write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    // Reads until the child's end of the pipe closes, and before waitpid(): a child with more text
    // than the pipe holds would block in write() and never exit.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return text;
}

std::string userName() {
    const uid_t uid = ::geteuid() == 0 ? kNobody : ::getuid();
    const passwd* entry = ::getpwuid(uid);
    return entry ? std::string(entry->pw_name) : std::to_string(uid);
}

} // namespace ordinaryuser

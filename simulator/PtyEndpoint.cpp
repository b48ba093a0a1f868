/*
 * Creates a raw pseudo-terminal pair and makes its device side reachable through a symbolic link.
 * open has to succeed before publish, because the link points to the device path that open stores.
 * Failures come back as false with a text in `error`; descriptors opened before a failure stay
 * with the object until its destructor closes them.
 */
#include "PtyEndpoint.h"

#include "PortScan.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// The folder must be ours and a real folder: in /tmp anybody could have put a link or a foreign folder there.
bool ownFolder(const std::string& path, std::string& error) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = systemError("cannot create " + path);
        return false;
    }
    struct stat st {};
    // lstat looks at the entry itself, so a link to a folder fails S_ISDIR here, where stat would
    // follow it and accept it.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        error = path + " is not a folder of this user";
        return false;
    }
    return true;
}

void removeDeadLinks(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        std::string path = folder + "/" + entry->d_name;
        struct stat st {};
        // A link is dead when lstat finds it but stat, which follows it, fails with ENOENT; a
        // failure for another reason, such as a missing permission, leaves the link in place. The
        // type is tested before stat reuses `st`.
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0 && errno == ENOENT)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

PtyEndpoint::~PtyEndpoint() {
    removeLink();
    if (device_ >= 0)
        ::close(device_);
    if (master_ >= 0)
        ::close(master_);
}

bool PtyEndpoint::open(std::string& error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = systemError("cannot create a pseudo-terminal");
        return false;
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error = systemError("cannot name the pseudo-terminal");
        return false;
    }
    devicePath_ = name;
    device_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (device_ < 0) {
        error = systemError("cannot open " + devicePath_);
        return false;
    }
    // Raw mode keeps the terminal from echoing frames or treating their bytes as control
    // characters and line ends. 9600 bit/s is what lineSpeed reports until a client sets its own
    // speed.
    termios tio{};
    ::tcgetattr(device_, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    ::tcsetattr(device_, TCSANOW, &tio);
    return true;
}

bool PtyEndpoint::publish(const std::string& name, std::string& error) {
    // Without a slash or a leading dot, the name can neither leave the folder nor be "." or "..".
    if (name.empty() || name.find('/') != std::string::npos || name.front() == '.') {
        error = "the link name must be a plain file name";
        return false;
    }
    std::string folder = PortScan::simulatorLinkFolder();
    if (!ownFolder(folder, error))
        return false;
    removeDeadLinks(folder);
    std::string path = folder + "/" + name;
    struct stat st {};
    // Only a symbolic link is replaced. Any other entry of that name stays, and symlink then fails
    // with EEXIST.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(path.c_str());
    if (::symlink(devicePath_.c_str(), path.c_str()) != 0) {
        error = systemError("cannot create the link " + path);
        return false;
    }
    linkPath_ = path;
    return true;
}

void PtyEndpoint::removeLink() {
    if (linkPath_.empty())
        return;
    char target[256];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == devicePath_)
        ::unlink(linkPath_.c_str()); // only our own link: another simulator may have taken the name since
    linkPath_.clear();
}

// What the master side writes is input on the device side, hence the input queue of device_.
void PtyEndpoint::discardUnread() { ::tcflush(device_, TCIFLUSH); }

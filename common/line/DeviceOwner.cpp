/*
 * Asks the system for numeric ids and turns them into names through the reentrant lookups, which
 * write their strings into a buffer the caller owns. Where a lookup fails or finds no entry, the
 * id itself is returned as text.
 */
#include "DeviceOwner.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

std::size_t lookupBufferSize() {
    const long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    // sysconf() gives -1 when there is no fixed limit.
    return size > 0 ? static_cast<std::size_t>(size) : 16384;
}

} // namespace

std::optional<std::string> DeviceOwner::groupOf(const std::string& path) {
    struct stat device {};
    if (::stat(path.c_str(), &device) != 0 || device.st_gid == 0)
        return std::nullopt;
    std::vector<char> buffer(lookupBufferSize());
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(device.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::to_string(device.st_gid); // usermod takes the number as well
    // Copied, because gr_name points into the local buffer.
    return std::string(found->gr_name);
}

std::string DeviceOwner::currentUser() {
    const uid_t uid = ::getuid();
    std::vector<char> buffer(lookupBufferSize());
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::to_string(uid);
    return std::string(found->pw_name);
}

#pragma once
// Who may open a device: the group that owns it and the user who runs the program, for the advice that
// follows an open the system refused (EACCES).

#include <optional>
#include <string>

class DeviceOwner {
public:
    // The name of the group that owns `path` (links followed); none when the owner cannot be read, or when
    // it is the superuser's group, which no user should be told to join.
    static std::optional<std::string> groupOf(const std::string& path);
    // The name of the user the program runs as; its number when it has no name.
    static std::string currentUser();
};

#pragma once
// Refusals the superuser never meets. Tests often run as root, who may open any device; these helpers make a
// device refuse an ordinary user and run the code under test as one, in a child process.

#include <functional>
#include <string>

namespace ordinaryuser {

// Makes the device at `path` refuse the user that runAs() runs as (EACCES on open): as root, the device
// gets a group of its own ("dialout" where it exists) and mode 0660; otherwise mode 0. Returns the name of
// the group that then owns it.
std::string refuseDevice(const std::string& path);

// Runs `work` in a forked child, as user and group "nobody" (65534) when the test runs as root, and
// returns the text it produced; a child that fails or dies gives "child failed".
std::string runAs(const std::function<std::string()>& work);
// The name of the user runAs() runs as.
std::string userName();

} // namespace ordinaryuser

#pragma once

#include <cstdint>
#include <string>

// The relay's end of a pseudo-terminal. Clients open the device side as their serial port through a link
// published in the simulators' folder. The endpoint keeps a device-side descriptor of its own, so the
// line never hangs up between one client's close and the next one's open.
class PtyEndpoint {
public:
    PtyEndpoint() = default;
    PtyEndpoint(const PtyEndpoint&) = delete;
    PtyEndpoint& operator=(const PtyEndpoint&) = delete;
    ~PtyEndpoint();

    bool open(std::string& error);
    // Creates the link `name` to the device side in the simulators' folder (PortScan::simulatorLinkFolder), replacing an older link of that name and
    // removing links whose device is gone.
    bool publish(const std::string& name, std::string& error);
    void removeLink();

    int masterFd() const { return master_; }
    const std::string& devicePath() const { return devicePath_; }
    const std::string& linkPath() const { return linkPath_; }
    // Speed the client set on its side, in bit/s (termios2, so any speed).
    std::uint32_t lineSpeed() const;
    // Drops what the relay sent that no client has read.
    void discardUnread();

private:
    int master_ = -1;
    int device_ = -1;
    std::string devicePath_;
    std::string linkPath_;
};

#pragma once
// The relay's two commands: one write of function 06 to its command register, taken from firmware 26 on.
// The panel's buttons and the monitor's remote commands both send them.

#include <chrono>
#include <cstdint>

struct DeviceCommands {
    static constexpr std::uint32_t kRegister = 237;
    static constexpr std::int32_t kReset = 55;   // resets the relay's alarms
    static constexpr std::int32_t kRestart = 88; // restarts the relay
    static constexpr std::int32_t kFirmware = 26;
    // After a restart the relay is given this long before anything else is asked of it.
    static constexpr std::chrono::milliseconds kRestartPause{2000};

    static constexpr bool takenBy(std::int32_t firmware) { return firmware >= kFirmware; }
};

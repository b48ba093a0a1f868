#include "LineCodes.h"

std::uint32_t baudFromSpeedCode(std::uint32_t speedCode) {
    switch (static_cast<std::int32_t>(speedCode)) {
    case -3: return 300;
    case -2: return 600;
    case -1: return 1200;
    case 1: return 4800;
    case 2: return 9600;
    case 3: return 14400;
    case 4: return 19200;
    case 5: return 38400;
    case 6: return 57600;
    case 7: return 115200;
    default: return 2400;
    }
}

LineSettings lineSettingsFromCodes(std::uint32_t speedCode, std::uint32_t parityCode, std::uint32_t stopBitsCode) {
    LineSettings settings;
    settings.baud = baudFromSpeedCode(speedCode);
    settings.parity = parityCode == 1   ? LineSettings::Parity::Odd
                      : parityCode == 2 ? LineSettings::Parity::Even
                                        : LineSettings::Parity::None;
    settings.stopBits = stopBitsCode == 0 ? 1 : 2;
    return settings;
}

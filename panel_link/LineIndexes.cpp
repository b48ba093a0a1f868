#include "LineIndexes.h"

LineSettings LineIndexes::lineSettings() const {
    LineSettings settings;
    settings.baud = speed == 1 ? 19200 : 9600;
    settings.parity = parity == 0   ? LineSettings::Parity::Even
                      : parity == 1 ? LineSettings::Parity::Odd
                                    : LineSettings::Parity::None;
    settings.stopBits = stopBits == 0 ? 1 : 2;
    return settings;
}

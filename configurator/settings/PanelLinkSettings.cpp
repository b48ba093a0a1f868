/*
 * Lays the panel's stored link over the configurator's. The shorter applied() reads the panel's
 * store and passes the record to the longer one, which does the conversion without touching a
 * store. Fields that are not replaced, such as the time-outs and data bits, keep the values `link`
 * came with.
 */
#include "settings/PanelLinkSettings.h"

#include "LineIndexes.h"
#include "SlaveAddress.h"
#include "settings/PanelSettingsStore.h"

std::optional<LinkSettings> PanelLinkSettings::applied(LinkSettings link) {
    return applied(std::move(link), PanelSettingsStore::load(), PanelSettingsStore::rs485Mode());
}

std::optional<LinkSettings> PanelLinkSettings::applied(LinkSettings link, const PanelSettings& panel, bool rs485) {
    const QString port = PanelSettings::text(panel.wComPort).trimmed();
    if (port.isEmpty())
        return std::nullopt;
    // The panel keeps its own list positions; the line they stand for is the one both programs open.
    const LineSettings line = LineIndexes{panel.nSpeed, panel.nDataBits, panel.nParity, panel.nStopBits}.lineSettings();
    link.port = port;
    // A baud rate missing from the configurator's list leaves the speed of `link` in place.
    link.speed = LinkSettings::speedPosition(line.baud).value_or(link.speed);
    link.parity = line.parity == LineSettings::Parity::Odd    ? LinkSettings::oddParity
                  : line.parity == LineSettings::Parity::Even ? LinkSettings::evenParity
                                                              : LinkSettings::noParity;
    // Any count other than 1 becomes position 2, two stop bits.
    link.stopBits = line.stopBits == 1 ? LinkSettings::kOneStopBit : LinkSettings::kTwoStopBits;
    link.address = SlaveAddress::usable(panel.nDevAddress);
    link.rs485 = rs485;
    return link;
}

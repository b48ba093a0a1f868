#pragma once
// The link the panel keeps in its own store (port, speed, parity, stop bits, relay address, RS-485 mode), in
// the terms of the configurator's link settings: one link setup for both programs. Read through the panel's
// own store reader; nothing is written to either store here.

#include "settings/LinkSettings.h"

#include <optional>

struct PanelSettings;

class PanelLinkSettings {
public:
    // `link` with the panel's stored link in place of its own; none when the panel has stored no port.
    static std::optional<LinkSettings> applied(LinkSettings link);
    // The same from the panel's record and its RS-485 mode.
    static std::optional<LinkSettings> applied(LinkSettings link, const PanelSettings& panel, bool rs485);
};

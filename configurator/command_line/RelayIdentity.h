#pragma once
// What a relay is, asked of the relay itself: its firmware from the version register, its model from the
// device libraries that know that firmware (narrowed by a register only one model has, as vkp-scan does).

#include "RelayCatalog.h"
#include "command_line/DeviceTables.h"
#include "settings/LinkSettings.h"

#include <QString>

#include <optional>

class RelayIdentity {
public:
    struct Found {
        std::optional<DeviceTables::Table> table;
        QString failure; // one line (or the port's text) when the relay could not be named
    };

    static Found identify(const RelayCatalog& catalog, const DeviceTables& tables, const LinkSettings& link);
};

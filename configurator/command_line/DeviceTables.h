#pragma once
// The parameter tables of the installed device libraries, read once: which table a configuration file
// (device name and firmware) or a relay (model and firmware) is read with.

#include "transfer/DeviceTransfer.h"

#include <QString>

#include <optional>
#include <vector>

class DeviceTables {
public:
    struct Table {
        DeviceTransfer::Device device; // full name, version register, firmware, rows
        QString shortName;
    };

    // Every library of `folder` that binds, in name order.
    explicit DeviceTables(const QString& folder);

    // The first version record of the library named `nameLong` with firmware `version`.
    std::optional<Table> find(const QString& nameLong, int version) const;
    bool empty() const { return libraries_.empty(); }

private:
    std::vector<DeviceLibraryContents> libraries_;
};

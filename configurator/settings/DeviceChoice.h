#pragma once
// The remembered device selection: "device_connect", "device_select" and "device_version".

#include <QString>

struct DeviceChoice {
    bool online = true;
    QString device;  // the device's full name, empty when none
    QString version; // the version as the list shows it, empty when none

    static DeviceChoice load();
    // Writes each value only where it differs from what is stored.
    void storeChanges() const;
};

#pragma once
// The archive settings in the panel's store: the binary value "pdb" of the group "settings".

#include "archive/ArchiveSettings.h"

class ArchiveSettingsStore {
public:
    // The stored settings, or the defaults as a whole when "pdb" is absent or not exactly 28 bytes.
    static ArchiveSettings load();
    // False when the store refused the value.
    static bool save(const ArchiveSettings& settings);
};

#pragma once
// A fresh relay model for each fuzzer case, built from the real device library as the simulator builds it.

#include "FuzzInput.h"
#include "RelayModel.h"
#include "SettingsTable.h"

#include <memory>
#include <string>

inline std::unique_ptr<RelayModel> freshRelay() {
    static const SettingsTable table = [] {
        SettingsTable t;
        std::string error;
        fuzzCheck(t.load(VKP_PLUGIN_DIR, "VKP417L", 0, error), "the device library does not load");
        return t;
    }();
    return std::make_unique<RelayModel>(table, true, 1, Scenario::Idle);
}

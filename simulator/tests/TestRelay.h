#pragma once
// A relay model built from the real device library, as the simulator builds it.

#include "RelayModel.h"
#include "SettingsTable.h"

#include <gtest/gtest.h>
#include <memory>

namespace TestRelay {

inline SettingsTable table(const std::string& model = "VKP417L", int firmware = 0) {
    SettingsTable t;
    std::string error;
    EXPECT_TRUE(t.load(VKP_PLUGIN_DIR, model, firmware, error)) << error;
    return t;
}

inline std::unique_ptr<RelayModel> relay(Scenario scenario = Scenario::Idle, int firmware = 0,
                                         const std::string& model = "VKP417L", std::uint32_t seed = 1) {
    return std::make_unique<RelayModel>(table(model, firmware), model == "VKP417L", seed, scenario);
}

} // namespace TestRelay

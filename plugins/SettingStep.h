#pragma once

#include <string_view>

// The one setting of each relay model that moves in steps of 5 (the relay and the editors refuse other
// values): register 188 of "VKP417L", register 201 of "VKP417". 1 for every other setting and model.
int settingStep(std::u16string_view shortName, int address);

/*
 * Picks the step by model and register together, since both models have a register 188.
 */
#include "SettingStep.h"

int settingStep(std::u16string_view shortName, int address) {
    if ((shortName == u"VKP417L" && address == 188) || (shortName == u"VKP417" && address == 201))
        return 5;
    return 1;
}

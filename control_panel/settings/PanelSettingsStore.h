#pragma once
// The panel's per-user settings store: organisation "Tarvesk", application "CPL_VKP417_Lift", group
// "settings". The record lives in the binary value "system"; the power selector choices in "pow1" to "pow3".

#include "settings/PanelSettings.h"

class PanelSettingsStore {
public:
    // The stored record, or the defaults when "system" is absent or not exactly 1108 bytes long (the stored
    // value is then left as it is). A plain password in the record becomes its verifier in memory.
    static PanelSettings load();

    // Writes the whole record as "system"; false when the store refused it.
    static bool save(const PanelSettings& settings);

    // Choice of power selector 1 to 3; 0 when absent.
    static int power(int selector);
    static bool setPower(int selector, int choice);

    // Whether the link turns on the kernel's RS-485 mode on open ("rs485", beside the record; off when
    // absent).
    static bool rs485Mode();
    static bool setRs485Mode(bool on);
};

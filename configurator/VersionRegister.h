#pragma once
// The single read of the device's firmware version at an online start, through tarvesk_io.

#include "LinkSettings.h"

class VersionRegister {
public:
    // Opens the port with `link`, reads holding register `reg` of the device, closes the port. Register 0
    // gives -1 without opening the port; a failed open or read gives -1; otherwise the value read.
    static int read(const LinkSettings& link, int reg);
};

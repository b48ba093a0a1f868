#pragma once
// The single read of the device's firmware version at an online start, through tarvesk_io.

#include "settings/LinkSettings.h"

#include <optional>
#include <string>

class VersionRegister {
public:
    // Opens the port with `link`, reads holding register `reg` of the device, closes the port. Register 0
    // gives -1 without opening the port; a failed open or read gives -1; otherwise the value read.
    static int read(const LinkSettings& link, int reg);
    // The "Ошибка COM" text when the port exists but cannot be opened (held by another program: EBUSY, or
    // refused: EACCES, then with the group to join); none otherwise.
    static std::optional<QString> portFailure(const LinkSettings& link);
    // After a refused open: which group owns the device at `path` and how to join it; empty when unknown.
    static QString accessAdvice(const std::string& path);
};

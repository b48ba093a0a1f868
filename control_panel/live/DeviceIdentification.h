#pragma once
// Identifies the relay by its firmware version: the version register read with 10 attempts, accepted
// from dll_nVerMinor to dll_nVerMajor.

#include "live/IRegisterReader.h"

#include <QString>
#include <cstdint>

class DeviceIdentification {
public:
    static constexpr std::int32_t kTries = 10;

    struct Result {
        bool answered = false;
        std::int32_t version = 0;

        bool accepted() const;
    };

    static Result identify(IRegisterReader& registers, std::int32_t deviceAddress);

    // The warning shown for a result that is not accepted ("Ошибка устройства").
    static QString refusalText(const Result& result);
};

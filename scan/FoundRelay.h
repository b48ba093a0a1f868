#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>

// One device that answered the search.
struct FoundRelay {
    int address = 0;
    std::uint32_t baud = 0;
    std::optional<int> firmware; // none: it answered the version register with an exception
    QStringList models;          // the device libraries' names; empty: no library knows it
    bool supported() const { return !models.isEmpty(); }
};

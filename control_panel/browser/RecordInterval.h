#pragma once
// The record interval as typed into its edit: 0 becomes 1 and anything above 86400 becomes 86400.

#include <QString>
#include <cstdint>
#include <optional>

class RecordInterval {
public:
    // The seconds the text stands for, within 1 to 86400; none for an empty text (still being typed).
    static std::optional<std::uint32_t> fromText(const QString& text);
};

#pragma once
// Two sets of values of one parameter table side by side (the device and a file, or two files): the rows
// where they differ, each with its name, unit and both values as the table shows them. A row whose value
// one side lacks (a failed read) differs, and that side's text stays empty: no number stands for it.

#include "DeviceLibraryContents.h"
#include "table/ValueArray.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class SettingsComparison {
public:
    // One value a row, index-aligned with the table; none where the value is unknown.
    using Values = std::vector<std::optional<std::int32_t>>;

    struct Difference {
        int row = 0;
        int address = 0;
        QString name;
        QString unit;   // empty when the row names none
        QString first;  // valueText of the first side's value; empty when it has none
        QString second; // the same of the second side
    };

    static Values of(const ValueArray& values);

    // The differing rows in table order; a set shorter than `rows` has no value for the rows beyond it.
    static std::vector<Difference> differences(const std::vector<ParameterRow>& rows, const Values& first,
                                               const Values& second);
};

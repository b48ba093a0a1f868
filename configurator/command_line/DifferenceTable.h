#pragma once
// The differing rows of a comparison as a plain-text table for a terminal: register, name, unit and both
// values in columns padded to their widest cell; a value one side lacks reads "не прочитано".

#include "table/SettingsComparison.h"

#include <QString>

#include <vector>

class DifferenceTable {
public:
    static QString text(const std::vector<SettingsComparison::Difference>& rows, const QString& firstHeading,
                        const QString& secondHeading);
};

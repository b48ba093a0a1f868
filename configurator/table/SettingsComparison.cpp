/*
 * Lists the rows in which two sets of raw values differ. of() reduces a value array to such a set,
 * dropping the marks, and differences() pairs the two sets by row index. Both must therefore
 * follow the order of `rows`; the values come out as text in the row's scale.
 */
#include "table/SettingsComparison.h"

#include "table/ParameterUnit.h"
#include "table/ValueText.h"

namespace {

// A set shorter than the table knows no value for the rows beyond it.
std::optional<std::int32_t> valueAt(const SettingsComparison::Values& values, std::size_t row) {
    return row < values.size() ? values[row] : std::nullopt;
}

QString textOf(const std::optional<std::int32_t>& value, const ParameterRow& row) {
    return value ? valueText(*value, row.divisor) : QString();
}

} // namespace

SettingsComparison::Values SettingsComparison::of(const ValueArray& values) {
    Values result;
    result.reserve(values.size());
    for (const _tagSTRUCT_VALUE& value : values)
        result.emplace_back(value.nValue);
    return result;
}

std::vector<SettingsComparison::Difference> SettingsComparison::differences(const std::vector<ParameterRow>& rows,
                                                                            const Values& first,
                                                                            const Values& second) {
    std::vector<Difference> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::optional<std::int32_t> a = valueAt(first, i);
        const std::optional<std::int32_t> b = valueAt(second, i);
        // Only two known, equal values are skipped. 50 against none is listed with an empty second
        // text, and a row unknown on both sides is listed with two empty ones.
        if (a && b && *a == *b)
            continue;
        const ParameterRow& row = rows[i];
        found.push_back({static_cast<int>(i), row.address, QString::fromStdU16String(row.name), parameterUnit(row),
                         textOf(a, row), textOf(b, row)});
    }
    return found;
}

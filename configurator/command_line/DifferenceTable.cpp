/*
 * Lays out the differing rows as text in two passes: it first collects all cells, headings
 * included, then measures each column and pads the cells to that width. With no rows the result is
 * the heading line alone.
 */
#include "command_line/DifferenceTable.h"

#include "command_line/ConfigToolStrings.h"

#include <algorithm>
#include <array>

namespace Text = ConfigToolText;

namespace {

constexpr std::size_t kColumns = 5;
using Line = std::array<QString, kColumns>;

QString shown(const QString& value) {
    return value.isEmpty() ? Text::notRead : value;
}

} // namespace

QString DifferenceTable::text(const std::vector<SettingsComparison::Difference>& rows, const QString& firstHeading,
                              const QString& secondHeading) {
    std::vector<Line> lines{{Text::differenceHeadings[0], Text::differenceHeadings[1], Text::differenceHeadings[2],
                             firstHeading, secondHeading}};
    for (const SettingsComparison::Difference& row : rows)
        lines.push_back({QString::number(row.address), row.name, row.unit, shown(row.first), shown(row.second)});
    std::array<qsizetype, kColumns> widths{};
    // A column of addresses 7 and 120 is 5 wide, because its heading "Адрес" is counted too.
    for (const Line& line : lines)
        for (std::size_t column = 0; column < kColumns; ++column)
            widths[column] = std::max(widths[column], line[column].size());
    QString text;
    for (const Line& line : lines) {
        QString printed;
        for (std::size_t column = 0; column < kColumns; ++column)
            printed += line[column].leftJustified(widths[column]) + QStringLiteral("  ");
        // Trimming drops the padding after the last column.
        text += printed.trimmed() + u'\n';
    }
    return text;
}

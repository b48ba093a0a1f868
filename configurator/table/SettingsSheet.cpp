/*
 * Builds the page as one string, appended in document order: html() writes the head and styles,
 * headOf() the small table on top, and rowOf() one line for each parameter row. Table texts go
 * through cell() or headLine(), which escape them, so callers pass plain text and not markup. Raw
 * values become text through valueText() with the row's own divisor. No state is kept between
 * calls.
 */
#include "table/SettingsSheet.h"

#include "resources/ConfiguratorStrings.h"
#include "table/ParameterUnit.h"
#include "table/ValueText.h"

namespace Text = ConfiguratorText;

const QString SettingsSheet::kChangedMark = QStringLiteral("●");

namespace {

// Only the text is escaped; the tag goes in as it stands. Both arguments are filled in by one
// arg() call, so a "%1" or "%2" inside a parameter name stays text instead of being taken for a
// placeholder.
QString cell(const QString& text, const char* tag = "td") {
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), text.toHtmlEscaped());
}

QString headLine(const QString& label, const QString& value) {
    return QStringLiteral("<tr><th align=\"left\">%1</th><td>%2</td></tr>\n")
        .arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

QString headOf(const SettingsSheet::Head& head) {
    QString text = QStringLiteral("<table class=\"head\" cellspacing=\"0\" cellpadding=\"3\">\n");
    text += headLine(Text::sheetModel, head.model);
    text += headLine(Text::sheetFirmware, QString::number(head.firmware));
    // The presence of an address is what tells a relay from a file: it picks the label of the
    // source here and decides below whether there is an address line.
    text += headLine(head.address ? Text::sheetPort : Text::sheetFile, head.source);
    if (head.address)
        text += headLine(Text::sheetAddress, QString::number(*head.address));
    text += headLine(Text::sheetDate, head.date.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    return text + QStringLiteral("</table>\n");
}

QString rowOf(int number, const ParameterRow& row, const std::optional<std::int32_t>& value) {
    // The comparison is made on raw values, not on the shown texts: with divisor 100, raw 1234 and
    // a default of 1230 both print as 12.3, yet the row is marked. An unknown value counts as
    // unchanged.
    const bool changed = value && *value != row.defaultValue;
    QString text = changed ? QStringLiteral("<tr class=\"changed\">") : QStringLiteral("<tr>");
    text += cell(QString::number(number));
    text += cell(QString::number(row.address));
    text += cell(QString::fromStdU16String(row.name));
    text += cell(value ? valueText(*value, row.divisor) : Text::sheetNoValue);
    text += cell(parameterUnit(row));
    text += cell(valueText(row.min, row.divisor));
    text += cell(valueText(row.max, row.divisor));
    text += cell(valueText(row.defaultValue, row.divisor));
    text += cell(changed ? SettingsSheet::kChangedMark : QString());
    return text + QStringLiteral("</tr>\n");
}

} // namespace

QString SettingsSheet::html(const Head& head, const std::vector<ParameterRow>& rows,
                            const SettingsComparison::Values& values) {
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>");
    page += Text::sheetTitle.toHtmlEscaped() + QStringLiteral(" - ") + head.model.toHtmlEscaped();
    page += QStringLiteral("</title>\n<style>\n"
                           "body { font-family: sans-serif; font-size: 10pt; }\n"
                           "table { border-collapse: collapse; }\n"
                           "table.rows td, table.rows th { border: 1px solid #888; padding: 2px 6px; }\n"
                           "table.rows td:nth-child(n+4) { text-align: center; }\n"
                           "table.head th { text-align: left; padding-right: 12px; }\n"
                           "tr.changed td { font-weight: bold; }\n"
                           "@media print { thead { display: table-header-group; } tr { break-inside: avoid; } }\n"
                           "</style>\n</head>\n<body>\n<h1>");
    page += Text::sheetTitle.toHtmlEscaped() + QStringLiteral("</h1>\n");
    page += headOf(head);
    // The attributes as well as the style: Qt's rich text (the configurator's printout) reads only those.
    page += QStringLiteral("<table class=\"rows\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr>");
    // The headings must follow the nine cells of rowOf() in number and order, from the row number
    // to the mark.
    for (const QString& heading : Text::sheetHeadings)
        page += cell(heading, "th");
    page += QStringLiteral("</tr></thead>\n<tbody>\n");
    // Rows are numbered from 1. A value set shorter than the table gives the remaining rows no
    // value, so they are still printed.
    for (std::size_t i = 0; i < rows.size(); ++i)
        page += rowOf(static_cast<int>(i) + 1, rows[i], i < values.size() ? values[i] : std::nullopt);
    page += QStringLiteral("</tbody>\n</table>\n<p>");
    page += Text::sheetLegend.arg(kChangedMark).toHtmlEscaped();
    return page + QStringLiteral("</p>\n</body>\n</html>\n");
}

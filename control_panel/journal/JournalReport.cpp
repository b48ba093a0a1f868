/*
 * Builds the report page by one pass over the template, copying ordinary characters and replacing
 * each numbered place with a text from the read-out, the clock or the fixed strings. Table rows
 * are assembled from cells, and the finished text is converted to bytes only at the end.
 */
#include "journal/JournalReport.h"

#include "Cp1251.h"
#include "journal/JournalDecoding.h"
#include "resources/PanelStrings.h"

namespace {

// A place in the template: "{n}" with one digit n.
constexpr qsizetype kPlaceholderLength = 3;

// The length test comes first and guards the indexing after it: in a text of 12 characters,
// position 10 is rejected because 13 exceeds 12.
bool isPlaceholder(const QString& text, qsizetype at) {
    return at + kPlaceholderLength <= text.size() && text[at] == u'{' && text[at + 1].isDigit() &&
           text[at + 2] == u'}';
}

} // namespace

QByteArray JournalReport::render(const AlarmJournal& journal, const Clock& clock) {
    const QString& page = PanelText::journalReportTemplate;
    QString filled;
    // Inserted text goes straight to the output and is not scanned again, so braces in an alarm
    // name stay as they are.
    for (qsizetype at = 0; at < page.size();) {
        if (isPlaceholder(page, at)) {
            filled += placeholderText(page[at + 1].digitValue(), journal, clock);
            at += kPlaceholderLength;
        } else {
            filled += page[at++];
        }
    }
    return QByteArray::fromStdString(Cp1251::fromUtf16(filled.toStdU16String()));
}

QString JournalReport::placeholderText(int number, const AlarmJournal& journal, const Clock& clock) {
    switch (number) {
    case 1:
        return PanelText::journalTitle;
    case 2: {
        const QDate date = clock().date();
        return PanelText::format(PanelText::journalDateFormat, date.day(), date.month(), date.year());
    }
    case 3: {
        const QTime time = clock().time();
        return PanelText::format(PanelText::journalTimeFormat, time.hour(), time.minute(), time.second());
    }
    case 4:
        return PanelText::journalDeviceName;
    case 5:
        return QString::number(journal.firmwareVersion);
    case 6:
        return QString::number(journal.deviceAddress);
    case 7:
        return JournalDecoding::durationText(journal.operatingMinutes);
    case 8:
        return rows(journal);
    // A digit without a meaning here vanishes from the page, since its place is replaced by
    // nothing.
    default:
        return {};
    }
}

QString JournalReport::rows(const AlarmJournal& journal) {
    QString text;
    int number = 0;
    // Numbers count the listed entries only: if the second of five is invalid, the third becomes
    // row 2.
    for (const JournalEntry& entry : journal.validEntries())
        text += row(++number, entry);
    return text;
}

QString JournalReport::row(int number, const JournalEntry& entry) {
    // An empty cell separates neighbouring columns, so a row has nine cells: five with content and
    // four spacers. The template's table must match that count.
    const QString spacer = cell({});
    return PanelText::journalRowOpen + cell(QString::number(number)) + spacer + cell(entry.name) + spacer +
           cell(entry.timeText) + spacer + cell(entry.valueText) + spacer + cell(QString::number(entry.code)) +
           PanelText::journalRowClose;
}

QString JournalReport::cell(const QString& content) {
    return PanelText::journalCellOpen + content + PanelText::journalCellClose;
}

/*
 * Builds CSV text piece by piece, so that a caller can write rows while it still reads the file.
 * begin() comes before the first add(), because it stores the day that add() passes on with each
 * row.
 */
#include "archive/ArchiveRangeCsv.h"

ArchiveRangeCsv::ArchiveRangeCsv(const ArchiveRange& range, bool spreadsheet)
    : range_(range), spreadsheet_(spreadsheet),
      dialect_(spreadsheet ? ArchiveCsv::kSpreadsheet : ArchiveCsv::kPlain) {}

QString ArchiveRangeCsv::begin(const ArchiveDay& day) {
    day_ = day;
    const QString header = ArchiveCsv::headerRow(dialect_);
    return spreadsheet_ ? ArchiveCsv::kByteOrderMark + header : header;
}

QString ArchiveRangeCsv::add(const _tagSTRUCT_DATA& record) const {
    // An empty string adds nothing, so callers append the result untested.
    return range_.covers(record) ? ArchiveCsv::row(day_, record, dialect_) : QString();
}

QString ArchiveRangeCsv::document(const ArchiveDay& day, const std::vector<_tagSTRUCT_DATA>& records,
                                  const ArchiveRange& range, bool spreadsheet) {
    ArchiveRangeCsv csv(range, spreadsheet);
    QString text = csv.begin(day);
    for (const _tagSTRUCT_DATA& record : records)
        text += csv.add(record);
    return text;
}

#pragma once
// The CSV of the records of one file inside a time range, as `vkp-archive dump --from --to` writes it and
// the browser exports its shown range: the spreadsheet dialect's byte-order mark, the header row, then one
// row per record the range covers, in file order.

#include "archive/ArchiveCsv.h"
#include "archive/ArchiveRange.h"

#include <vector>

class ArchiveRangeCsv {
public:
    ArchiveRangeCsv(const ArchiveRange& range, bool spreadsheet);

    // What comes before the rows; the day is the file header's.
    QString begin(const ArchiveDay& day);
    // The record's row, or nothing for a record outside the range.
    QString add(const _tagSTRUCT_DATA& record) const;

    // The whole text for a loaded file.
    static QString document(const ArchiveDay& day, const std::vector<_tagSTRUCT_DATA>& records,
                            const ArchiveRange& range, bool spreadsheet);

private:
    ArchiveRange range_;
    bool spreadsheet_;
    ArchiveCsv::Dialect dialect_;
    ArchiveDay day_;
};

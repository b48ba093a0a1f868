#pragma once
// Archive files for tests: a fresh archive folder, records with recognisable values, files of chosen bytes.

#include "ArchiveFormat.h"

#include <QByteArray>
#include <ostream>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace archivefiles {

// The panel's archive folder, emptied.
QString freshFolder();

// A record whose values, mask and time follow from seed.
_tagSTRUCT_DATA sample(int seed);

// A header of day followed by the records.
QByteArray file(const ArchiveDay& day, const std::vector<_tagSTRUCT_DATA>& records);

void write(const QString& path, const QByteArray& bytes);
QByteArray read(const QString& path);

// The names in folder, sorted.
QStringList names(const QString& folder);

// Field by field.
bool equal(const _tagSTRUCT_DATA& a, const _tagSTRUCT_DATA& b);

// A test in a fresh archive folder.
class ArchiveFolderTest : public testing::Test {
protected:
    QString folder = freshFolder();
    QString path(const QString& name) const { return folder + '/' + name; }
};

} // namespace archivefiles

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

#pragma once
// Writes a report file whole or not at all: the bytes go to a temporary file in the same folder, which
// then replaces the chosen file in one rename. A failure leaves the chosen name as it was.

#include <QByteArray>
#include <QString>

class ReportFile {
public:
    // True when the file holds the bytes; otherwise `why` says what failed.
    static bool write(const QString& path, const QByteArray& bytes, QString& why);
};

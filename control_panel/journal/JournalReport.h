#pragma once
// The journal report: the built-in HTML template filled from one read-out, in code page 1251 with CR LF.

#include "journal/AlarmJournal.h"

#include <QByteArray>
#include <QDateTime>
#include <functional>

class JournalReport {
public:
    using Clock = std::function<QDateTime()>;

    // The whole page. The date and the time are each taken from the clock when their place is reached.
    static QByteArray render(const AlarmJournal& journal, const Clock& clock = &QDateTime::currentDateTime);

private:
    static QString placeholderText(int number, const AlarmJournal& journal, const Clock& clock);
    static QString rows(const AlarmJournal& journal);
    static QString row(int number, const JournalEntry& entry);
    static QString cell(const QString& content);
};

#pragma once
// The motor's starts as vkp-archive starts writes them and the browser's "Пуски" list shows them: one start
// as the cells of ArchiveToolText::startsColumns (decimal point under any locale), and the summary lines.

#include "archive/MotorStarts.h"

#include <QString>
#include <QStringList>

class MotorStartText {
public:
    // The cells of one start; none stands for a value the relay did not record.
    static QStringList cells(const MotorStart& start, const QString& none);
    // How the run ended: "останов", "обрыв связи", "конец файла".
    static QString end(MotorStart::End end);
    // The summary, one line each ending in '\n': count, span, starts an hour, longest run, highest peak.
    static QString summary(const MotorStartSummary& summary);
};

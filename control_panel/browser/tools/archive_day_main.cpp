// archive-day [FOLDER [SECONDS]]: writes a day's recording of the simulated relay (scenario "alarms"),
// polled through the panel link, as today's archive file into FOLDER (default: the panel's archive folder).

#include "archive/ArchiveFileName.h"
#include "archive/ArchiveFormat.h"
#include "platform/PanelFolders.h"
#include "SimulatedDay.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString folder = args.value(0, PanelFolders::archiveFolder());
    SimulatedDayPlan plan;
    plan.pluginDir = (app.applicationDirPath() + QStringLiteral("/plugins")).toStdString();
    // Text that is no number turns into 0 seconds, which yields no records and ends the program
    // with code 1 below.
    plan.seconds = args.value(1, QStringLiteral("86400")).toInt();
    const std::vector<_tagSTRUCT_DATA> records = SimulatedDay::record(plan);
    if (records.empty()) {
        std::fprintf(stderr, "archive-day: the simulated relay could not be polled\n");
        return 1;
    }
    // The date is taken after the simulation, so a run that passes midnight is filed under the day
    // it finished. The file name and the header share this one value.
    const QDate today = QDate::currentDate();
    const ArchiveDay day{today.day(), today.month(), today.year()};
    PanelFolders::create(folder);
    const auto name = ArchiveFileName::firstFree(folder, day);
    QFile file(folder + '/' + name.value_or(QString()));
    // The missing name is tested first, so the path built from an empty name is never opened.
    if (!name || !file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "archive-day: cannot write into %s\n", qPrintable(folder));
        return 1;
    }
    // The header goes first, then the records in the order of their seconds, gathered in memory
    // and handed over in one write.
    QByteArray bytes = ArchiveFormat::header(day);
    for (const _tagSTRUCT_DATA& record : records)
        bytes += ArchiveFormat::record(record);
    file.write(bytes);
    std::printf("%s: %zu records\n", qPrintable(file.fileName()), records.size());
    return file.error() == QFile::NoError ? 0 : 1;
}

// Test helper: records the relay simulator's measurements with the real archive writer, as the panel does,
// until it is killed. Arguments: the simulator's port and the archive folder. The stored archive settings
// (auto-record, interval) decide when it records.
#include "archive/ArchiveAlertBoxes.h"
#include "archive/ArchiveWriter.h"
#include "SimulatorSource.h"
#include "StderrMessageBoxes.h"
#include "archive/SystemArchiveClock.h"
#include "VKP417DLL.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: archive_crash_helper PORT FOLDER\n");
        return 2;
    }
    dll_SetTimeOuts(200, 200);
    if (dll_comOpen(args[1].toStdU16String().c_str(), 1, 0, 2, 0) != 1)
        return 1;
    ArchiveState state;
    SimulatorSource source;
    SystemArchiveClock clock;
    StderrMessageBoxes boxes;
    ArchiveAlertBoxes alerts{boxes};
    ArchiveWriter writer(state, args[2], {source, clock, alerts});
    writer.run();
    dll_comClose();
    return 0;
}

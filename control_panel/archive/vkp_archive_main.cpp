// vkp-archive: lists, dumps as CSV, checks and finds the motor starts in the control panel's measurement
// archive files.
#include "archive/ArchiveTool.h"
#include "archive/FileNameBytes.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // By their bytes: a file whose name is no UTF-8 is still found.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << FileNameBytes::decode(QByteArray(argv[i]));
    const int status = ArchiveTool(out, err).run(args);
    out.flush();
    err.flush();
    return status;
}

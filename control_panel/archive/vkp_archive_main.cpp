// vkp-archive: lists, dumps as CSV and checks the control panel's measurement archive files.
#include "archive/ArchiveTool.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = ArchiveTool(out, err).run(app.arguments().mid(1));
    out.flush();
    err.flush();
    return status;
}

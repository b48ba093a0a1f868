// vkp-config: the configurator's reads, writes and comparisons of relays and its files on the command line.
#include "command_line/ConfigOptions.h"
#include "command_line/ConfigTool.h"
#include "command_line/ConfigToolStrings.h"
#include "command_line/StopOnSignals.h"
#include "settings/DeviceLibraryFolder.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    TransferGate gate;
    // Before any other thread: every thread then leaves these signals to the watcher.
    StopOnSignals stopSignals([&gate] { gate.requestStop(); });
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ConfigTool tool(out, err, ::isatty(STDERR_FILENO) == 1, gate);
    ConfigOptions options;
    QString error;
    if (!options.parse(app.arguments().mid(1), error))
        return tool.usageError(error);
    if (options.help) {
        out << ConfigToolText::usage;
        return ConfigTool::kDone;
    }
    return tool.run(options, options.pluginDir.isEmpty() ? deviceLibraryFolder() : options.pluginDir);
}

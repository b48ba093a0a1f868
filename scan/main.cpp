// vkp-scan: finds every relay on a serial line and tells what it is.
#include "RelayCatalog.h"
#include "ScanStrings.h"
#include "ScanTool.h"
#include "TarveskScanLink.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {

std::atomic<RelayScanner*> running{nullptr};

// Ctrl-C (and a polite kill) end the search; the relays found so far are already printed.
extern "C" void stopSearch(int) {
    if (RelayScanner* scanner = running.load())
        scanner->stop();
}

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = stopSearch;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ScanTool tool(out, err, ::isatty(STDERR_FILENO) == 1);
    ScanOptions options;
    QString error;
    if (!options.parse(app.arguments().mid(1), error))
        return tool.usageError(error);
    if (options.help) {
        out << ScanText::usage;
        return 0;
    }
    const RelayCatalog catalog =
        RelayCatalog::load(options.pluginDir.isEmpty() ? QCoreApplication::applicationDirPath() + "/plugins"
                                                       : options.pluginDir);
    TarveskScanLink link(options.port.toStdU16String());
    catchStopSignals();
    return tool.run(options, link, catalog, [](RelayScanner* scanner) { running = scanner; });
}

#include "ScanTool.h"

#include "ScanProgress.h"
#include "ScanReport.h"
#include "ScanStrings.h"

#include "DeviceOwner.h"
#include "SerialLine.h"
#include "resources/ConfiguratorStrings.h"

#include <cerrno>
#include <cstring>

namespace {

// The advice the configurator gives after a refused open, for a terminal: its line breaks are a box's. None
// for a gateway, which has no device path.
QString accessAdvice(const QString& port) {
    const std::optional<std::string> path = SerialLine::devicePath(port.toStdU16String());
    const std::optional<std::string> group = path ? DeviceOwner::groupOf(*path) : std::nullopt;
    if (!group)
        return {};
    return ConfiguratorText::portAccessAdvice
        .arg(QString::fromLocal8Bit(*group), QString::fromLocal8Bit(DeviceOwner::currentUser()))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The line about a port that did not open for `error` (an errno): the system's text and, for a refusal,
// the group that owns the device and how to join it.
QString cannotOpen(const QString& port, int error) {
    const QString line = ScanText::cannotOpen.arg(port, QString::fromLocal8Bit(std::strerror(error)));
    return error == EACCES ? line + accessAdvice(port) : line;
}

} // namespace

int ScanTool::usageError(const QString& why) {
    err_ << ScanText::prefix << why << "\n\n" << ScanText::usage;
    err_.flush();
    return kWrongCommandLine;
}

int ScanTool::run(const ScanOptions& options, TarveskScanLink& link, const RelayCatalog& catalog,
                  const std::function<void(RelayScanner*)>& scannerReady) {
    const std::vector<ScanPlan::Step> plan =
        ScanPlan::make(ScanPlan::speedsFor(options.port.toStdString(), options.speeds), options.from, options.to);
    if (!link.open(plan.front().baud)) {
        err_ << ScanText::prefix << cannotOpen(options.port, link.openError()) << '\n';
        err_.flush();
        return kNothing;
    }
    RelayScanner scanner(link, catalog);
    if (scannerReady)
        scannerReady(&scanner);
    ScanProgress progress(err_, terminal_);
    int count = 0;
    if (options.csv) {
        out_ << ScanText::csvHeader << '\n';
        out_.flush();
    }
    const RelayScanner::End end = scanner.run(
        plan, options.budget, options.first,
        [&progress](const RelayScanner::Progress& p) { progress.show(p); },
        [&](const FoundRelay& relay) {
            progress.finish();
            out_ << (options.csv ? ScanReport::csvRow(relay) : ScanReport::line(relay)) << '\n';
            out_.flush();
            ++count;
        });
    if (scannerReady)
        scannerReady(nullptr);
    link.close();
    progress.finish();
    if (end == RelayScanner::End::stopped)
        err_ << ScanText::interrupted << '\n';
    else if (end == RelayScanner::End::portLost)
        err_ << ScanText::prefix << ScanText::portLost.arg(options.port) << '\n';
    err_ << ScanText::foundCount.arg(count) << '\n';
    err_.flush();
    return count > 0 ? kFound : kNothing;
}

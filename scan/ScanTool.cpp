#include "ScanTool.h"

#include "ScanProgress.h"
#include "ScanReport.h"
#include "ScanStrings.h"

int ScanTool::usageError(const QString& why) {
    err_ << ScanText::prefix << why << "\n\n" << ScanText::usage;
    err_.flush();
    return kWrongCommandLine;
}

int ScanTool::run(const ScanOptions& options, ScanLink& link, const RelayCatalog& catalog,
                  const std::function<void(RelayScanner*)>& scannerReady) {
    const std::vector<ScanPlan::Step> plan =
        ScanPlan::make(ScanPlan::speedsFor(options.port.toStdString(), options.speeds), options.from, options.to);
    if (!link.open(plan.front().baud)) {
        err_ << ScanText::prefix << ScanText::cannotOpen.arg(options.port) << '\n';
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

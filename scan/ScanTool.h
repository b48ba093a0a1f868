#pragma once
// vkp-scan: finds every relay on a line. Exit status 0 when something answered, 1 when nothing did (or the
// port could not be used), 2 for a wrong command line.

#include "RelayScanner.h"
#include "ScanOptions.h"
#include "TarveskScanLink.h"

#include <QTextStream>

class ScanTool {
public:
    ScanTool(QTextStream& out, QTextStream& err, bool terminal) : out_(out), err_(err), terminal_(terminal) {}

    // Runs the search the options describe on `link`; `scannerReady` hands the scanner over before it
    // starts, for whoever may stop it.
    int run(const ScanOptions& options, TarveskScanLink& link, const RelayCatalog& catalog,
            const std::function<void(RelayScanner*)>& scannerReady = {});
    // For a wrong command line: says why with the usage; 2.
    int usageError(const QString& why);

    static constexpr int kFound = 0;
    static constexpr int kNothing = 1;
    static constexpr int kWrongCommandLine = 2;

private:
    QTextStream& out_;
    QTextStream& err_;
    bool terminal_;
};

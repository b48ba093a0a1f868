#pragma once

#include "RelayScanner.h"

#include <QTextStream>

// The search's progress on standard error: on a terminal one bar redrawn in place, otherwise a plain line
// at every tenth of the way and at every new speed.
class ScanProgress {
public:
    ScanProgress(QTextStream& err, bool terminal) : err_(err), terminal_(terminal) {}

    void show(const RelayScanner::Progress& progress);
    // Ends the bar's line before other lines go to standard error.
    void finish();

private:
    QTextStream& err_;
    bool terminal_;
    bool barShown_ = false;
    int lastTenth_ = -1;
    std::uint32_t lastBaud_ = 0;
};

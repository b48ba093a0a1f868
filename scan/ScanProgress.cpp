/*
 * Draws the progress of a search either as a redrawn bar or as occasional lines. show chooses by
 * terminal_; finish wipes the bar so that other output starts on a clean line, and the next show
 * draws it again.
 */
#include "ScanProgress.h"

#include "ScanStrings.h"

namespace {

constexpr int kBarWidth = 30;

} // namespace

void ScanProgress::show(const RelayScanner::Progress& progress) {
    if (progress.total == 0 || progress.done >= progress.total)
        return;
    // Multiplied first, since integer division would give 0: 247 of 988 is 25%, which fills 7 of
    // the 30 cells.
    const int percent = static_cast<int>(progress.done * 100 / progress.total);
    const QString text =
        ScanText::progressLine.arg(percent).arg(progress.step.baud).arg(progress.step.address);
    if (terminal_) {
        const int filled = percent * kBarWidth / 100;
        err_ << '\r' << '[' << QString(filled, '#') << QString(kBarWidth - filled, '-') << "] " << text
             << "\x1b[K";
        err_.flush();
        barShown_ = true;
        return;
    }
    // lastTenth_ starts at -1, so the first step is written even at 0%.
    const int tenth = percent / 10;
    if (tenth == lastTenth_ && progress.step.baud == lastBaud_)
        return;
    lastTenth_ = tenth;
    lastBaud_ = progress.step.baud;
    err_ << text << '\n';
    err_.flush();
}

void ScanProgress::finish() {
    if (barShown_)
        err_ << '\r' << "\x1b[K";
    barShown_ = false;
    err_.flush();
}

/*
 * Prints a transfer's log, progress bar and messages to one error stream without letting them run
 * into each other. Log text and boxes pass through write(), which first erases the bar, and
 * lineOpen_ records whether the last text left its line unfinished.
 */
#include "command_line/ConsoleTransferSink.h"

#include "MessageBoxStrings.h"

namespace {

constexpr int kBarWidth = 30;

QString terminalLines(const QString& text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

void ConsoleTransferSink::finishBar() {
    if (barShown_)
        err_ << '\r' << "\x1b[K";
    barShown_ = false;
    err_.flush();
}

void ConsoleTransferSink::write(const QString& text) {
    finishBar();
    const QString lines = terminalLines(text);
    err_ << lines;
    err_.flush();
    // Empty text changes nothing on screen, so the flag keeps its state.
    if (!lines.isEmpty())
        lineOpen_ = !lines.endsWith(u'\n');
}

void ConsoleTransferSink::appendLog(const QString& text) {
    write(text);
}

// Only on a terminal, and only between whole lines of the log.
void ConsoleTransferSink::setProgress(int position) {
    // The bar starts with a carriage return, so drawing it now would overwrite the unfinished log
    // line.
    if (!terminal_ || lineOpen_)
        return;
    if (position <= 0)
        return finishBar();
    // Position 50 gives 50 * 30 / 100 = 15 filled cells and 15 dashes.
    const int filled = position * kBarWidth / 100;
    err_ << '\r' << '[' << QString(filled, u'#') << QString(kBarWidth - filled, u'-') << "] " << position << '%'
         << "\x1b[K";
    err_.flush();
    barShown_ = true;
}

void ConsoleTransferSink::tell(const QString& text) {
    write((lineOpen_ ? QStringLiteral("\n") : QString()) + text + u'\n');
}

bool ConsoleTransferSink::ask(const QString& question) {
    write((lineOpen_ ? QStringLiteral("\n") : QString()) + question + u' ' + MessageBoxText::buttonNo + u'\n');
    return false;
}

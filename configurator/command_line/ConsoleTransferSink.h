#pragma once
// A device transfer on a terminal: its log lines on standard error as the configurator's window shows them
// (CR LF as line ends of the terminal), its progress as a bar redrawn in place when standard error is a
// terminal, its boxes as lines. Nobody answers a question: a repeat is declined, so a failed row ends the
// command with its errors told. The table's values are the transfer's own (DeviceTransfer::deviceValues).

#include "transfer/ITransferSink.h"

#include <QTextStream>

class ConsoleTransferSink : public ITransferSink {
public:
    ConsoleTransferSink(QTextStream& err, bool terminal) : err_(err), terminal_(terminal) {}

    void clearLog() override {}
    void appendLog(const QString& text) override;
    void setProgress(int position) override;
    void setValue(int, std::int32_t, std::int32_t) override {}
    void setDeviceValue(int, std::int32_t) override {}
    void setRowIcon(int, RowIcon) override {}
    void restRowIcon(int) override {}
    void markUnsaved() override {}
    void refreshEditor() override {}
    void tell(const QString& text) override;
    bool ask(const QString& question) override;

    // Ends the bar's line before other lines go to standard error.
    void finishBar();

private:
    void write(const QString& text);

    QTextStream& err_;
    bool terminal_;
    bool barShown_ = false;
    bool lineOpen_ = false; // the last log text did not end its line
};

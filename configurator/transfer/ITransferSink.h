#pragma once
// Where a device transfer puts what it does: the message log, the progress bar, the table's rows, the
// editor and the boxes. The window's sink carries every call over to the GUI thread.

#include "table/RowIcon.h"

#include <QString>

#include <cstdint>

class ITransferSink {
public:
    virtual ~ITransferSink() = default;

    virtual void clearLog() = 0;
    virtual void appendLog(const QString& text) = 0;
    virtual void setProgress(int position) = 0;
    // The row's value and mark (value column).
    virtual void setValue(int row, std::int32_t value, std::int32_t mark) = 0;
    // The device column shows `raw`.
    virtual void setDeviceValue(int row, std::int32_t raw) = 0;
    virtual void setRowIcon(int row, RowIcon icon) = 0;
    virtual void restRowIcon(int row) = 0;
    virtual void markUnsaved() = 0;
    virtual void refreshEditor() = 0;
    // A warning box with OK (caption "Конфигуратор"); the transfer does not wait for it.
    virtual void tell(const QString& text) = 0;
    // A warning question with Yes and No (caption "Конфигуратор"); true for Yes. It ends with No when the
    // transfer is stopped.
    virtual bool ask(const QString& question) = 0;
};

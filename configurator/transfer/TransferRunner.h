#pragma once
// Runs one device transfer at a time on a worker thread that owns the port for the command. The worker
// never touches a widget: every update it makes waits in the runner's queue and is applied on the GUI thread,
// in order and one an event, to the table model or announced by a signal; its questions are shown on the GUI
// thread while it waits. stop() cuts the transaction in progress short (whatever the link's time-outs), ends
// the transfer there or at its open question, joins the thread and drops the updates still waiting. The
// runner lives on the GUI thread.

#include "GuiTaskQueue.h"
#include "transfer/DeviceTransfer.h"
#include "transfer/ITransferSink.h"
#include "transfer/TransferGate.h"

#include <QObject>

#include <functional>
#include <memory>
#include <thread>

class IMessageBoxes;
class ParameterModel;

class TransferRunner : public QObject, private ITransferSink {
    Q_OBJECT
public:
    TransferRunner(IMessageBoxes& boxes, ParameterModel& model, QObject* owner = nullptr);
    ~TransferRunner() override;

    bool busy() const { return worker_.joinable(); }
    // Whether the running command writes into the device ("Записать все", "Записать значение").
    bool writing() const { return busy() && writing_; }
    // Starts `command` with the table as it is now; nothing when a transfer runs.
    void start(const DeviceTransfer::Device& device, const LinkSettings& link, bool writeCheck,
               DeviceTransfer::Command command, int selectedRow);
    // Ends a running transfer at once, whatever the link's time-outs, and waits for its thread.
    void stop();

signals:
    void logCleared();
    void logAppended(const QString& text);
    void progressChanged(int position);
    void editorRefreshNeeded();
    void finished();

private:
    // ITransferSink, called on the worker thread.
    void clearLog() override;
    void appendLog(const QString& text) override;
    void setProgress(int position) override;
    void setValue(int row, std::int32_t value, std::int32_t mark) override;
    void setDeviceValue(int row, std::int32_t raw) override;
    void setRowIcon(int row, RowIcon icon) override;
    void restRowIcon(int row) override;
    void markUnsaved() override;
    void refreshEditor() override;
    void tell(const QString& text) override;
    bool ask(const QString& question) override;

    void post(std::function<void()> update) { updates_.post(std::move(update)); }
    void workerEnded();

    IMessageBoxes& boxes_;
    ParameterModel& model_;
    std::shared_ptr<TransferGate> gate_; // shared with the questions on their way to the GUI thread
    GuiTaskQueue updates_; // the worker's updates, applied on the GUI thread
    std::thread worker_;
    bool writing_ = false;
};

/*
 * Runs a command on its own thread and turns each sink call it makes into a task for the GUI
 * thread. Table changes go to the model, log and progress become signals, and a question holds the
 * worker at the gate until it is answered or stopped. A run ends either through workerEnded(),
 * which emits finished(), or through stop(), which does not.
 */
#include "transfer/TransferRunner.h"

#include "IMessageBoxes.h"
#include "resources/ConfiguratorStrings.h"
#include "table/ParameterModel.h"
#include "tarvesk_io.h"

TransferRunner::TransferRunner(IMessageBoxes& boxes, ParameterModel& model, QObject* owner)
    : QObject(owner), boxes_(boxes), model_(model) {}

TransferRunner::~TransferRunner() {
    stop();
}

void TransferRunner::start(const DeviceTransfer::Device& device, const LinkSettings& link, bool writeCheck,
                           DeviceTransfer::Command command, int selectedRow) {
    if (busy())
        return;
    // A fresh gate for each run, so an earlier stop request or a late answer cannot reach the new
    // worker.
    gate_ = std::make_shared<TransferGate>();
    writing_ = DeviceTransfer::writes(command);
    worker_ = std::thread([this, device, link, writeCheck, command, selectedRow, values = model_.values(),
                           gate = gate_] {
        DeviceTransfer(device, link, writeCheck, *this, *gate).run(command, values, selectedRow);
        // Posted last, so the updates queued before it are applied before finished() is emitted.
        post([this] { workerEnded(); });
    });
}

void TransferRunner::stop() {
    if (!busy())
        return;
    gate_->requestStop();
    // After the stop request: a worker that opens the port after this abort sees the stop before its first
    // transaction.
    AbortTransaction();
    worker_.join();
    // Cleared only after the join, when the worker can post no more. This also drops a waiting
    // workerEnded(), which would otherwise join a thread that is already joined.
    updates_.clear();
}

void TransferRunner::workerEnded() {
    // Joined before the signal, so busy() is false by then and a slot may start the next command.
    worker_.join();
    emit finished();
}

void TransferRunner::clearLog() {
    post([this] { emit logCleared(); });
}

void TransferRunner::appendLog(const QString& text) {
    post([this, text] { emit logAppended(text); });
}

void TransferRunner::setProgress(int position) {
    post([this, position] { emit progressChanged(position); });
}

void TransferRunner::setValue(int row, std::int32_t value, std::int32_t mark) {
    post([this, row, value, mark] { model_.setValue(row, value, mark); });
}

void TransferRunner::setDeviceValue(int row, std::int32_t raw) {
    post([this, row, raw] { model_.setDeviceValue(row, raw); });
}

void TransferRunner::setRowIcon(int row, RowIcon icon) {
    post([this, row, icon] { model_.setRowIcon(row, icon); });
}

void TransferRunner::restRowIcon(int row) {
    post([this, row] { model_.restRowIcon(row); });
}

void TransferRunner::markUnsaved() {
    post([this] { model_.setUnsaved(true); });
}

void TransferRunner::refreshEditor() {
    post([this] { emit editorRefreshNeeded(); });
}

void TransferRunner::tell(const QString& text) {
    post([this, text] { boxes_.tell(ConfiguratorText::programCaption, text, QMessageBox::Warning); });
}

bool TransferRunner::ask(const QString& question) {
    const std::shared_ptr<TransferGate> gate = gate_;
    // Emptied before the question is posted; done later, it could erase an answer already given
    // and leave the worker waiting.
    gate->expectAnswer();
    post([this, gate, question] {
        const auto answer = boxes_.show(ConfiguratorText::programCaption, question, QMessageBox::Warning,
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        gate->answer(answer == QMessageBox::Yes);
    });
    return gate->awaitAnswer();
}

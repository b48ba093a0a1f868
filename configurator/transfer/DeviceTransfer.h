#pragma once
// The main window's commands that talk to the device through tarvesk_io: "Прочитать все", "Записать все"
// and "Записать значение" with their check reads, "Сравнить установки", "Прочитать значение" and
// "Проверить связь". Each opens the port, proves the device is the chosen version, moves the values
// register by register, logs every step, closes the port before its last message and offers to repeat
// itself after errors. Plain logic: it runs on the calling thread (the window's transfer worker) and
// reports through an ITransferSink; a stop through the TransferGate ends it between two registers. Every
// command but the link check that reached the device leaves a stamped copy in the relay's history.

#include "DeviceLibraryContents.h"
#include "files/SettingsHistory.h"
#include "settings/LinkSettings.h"
#include "table/SettingsComparison.h"
#include "table/ValueArray.h"
#include "transfer/ITransferSink.h"
#include "transfer/TransferGate.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class DeviceTransfer {
public:
    enum class Command { readAll, writeAll, compare, readValue, writeValue, checkLink };
    // How a command ended: the device was not reached (port, device); every row done; done, but rows failed
    // (after the last repeat declined); a comparison or a check read found rows that differ; stopped.
    enum class Outcome { notReached, done, verified, errors, differs, stopped };
    // The pause after every written row of "Записать все" and its check read.
    static constexpr std::chrono::milliseconds kWritePause{50};

    // The bound device library's identity and the chosen version's table.
    struct Device {
        QString nameLong;
        int versionRegister = 0;
        int version = 0;
        std::vector<ParameterRow> rows;
    };

    DeviceTransfer(Device device, LinkSettings link, bool writeCheck, ITransferSink& sink, TransferGate& gate);

    // Runs `command` to its end, repeats and check read included. `values` is the table when the command
    // starts (what a write sends, what a comparison compares with); `selected` the row of a single-value
    // command. The write warning of "Записать все" is the caller's.
    void run(Command command, const ValueArray& values, int selected);

    static bool writes(Command command) { return command == Command::writeAll || command == Command::writeValue; }

    Outcome outcome() const { return outcome_; }
    // "выполнено", "прервано", ...: how the history names an outcome.
    static const QString& outcomeText(Outcome outcome);
    // The device's values as far as the command learnt them (read, or written and accepted), row by row.
    const SettingsComparison::Values& deviceValues() const { return known_; }
    // Where the history copy of the command went; empty when none was kept.
    const QString& snapshotPath() const { return snapshotPath_; }
    // The history the copies go to (the user's data folder unless changed).
    void setHistory(SettingsHistory history) { history_ = std::move(history); }

    // "  -Ошибка чтения (адрес - Hex: 0x%.2xh, Dec: %d)(код: %d)\r\n" and its write twin.
    static QString readErrorLine(int reg, std::int32_t code);
    static QString writeErrorLine(int reg, std::int32_t code);

private:
    struct Texts {
        const QString& opening;
        const QString& closing;
        const QString& repeat;
    };
    static Texts textsOf(Command command);

    Outcome runCommand(Command command);
    // One pass of a table command; false when it ended early (port, device, stop).
    bool runOnce(Command command, bool& errors);
    // The outcome of a pass that ended early.
    Outcome endedEarly() const;
    void keepSnapshot(Command command);
    bool openPort() const;
    void logOpened() const;
    bool openAndIdentify();
    void visitRow(Command command, int row, bool& errors);
    Outcome checkRead(Command command);
    // Reads the row's register and shows it in the device column; a failure logs its line and sets `errors`.
    std::optional<std::int32_t> readRow(int row, bool& errors);
    // A value read that differs from the table's gets its line and the mismatch icon; true when equal.
    bool matches(int row, std::int32_t value);
    void checkLink();
    // The rows a command visits: the selected one, or all of them.
    std::vector<int> rowsOf(Command command) const;
    bool isTableWide(Command command) const;
    void showProgress(Command command, int row);

    std::int32_t read(int reg, std::int32_t& value) const;
    std::int32_t readParameter(const ParameterRow& row, std::int32_t& value) const;
    std::int32_t write(int reg, std::int32_t value) const;

    Device device_;
    LinkSettings link_;
    bool writeCheck_;
    ITransferSink& sink_;
    TransferGate& gate_;
    ValueArray values_;
    int selected_ = -1;
    SettingsHistory history_;
    SettingsComparison::Values known_;
    bool identified_ = false;
    bool differs_ = false;
    Outcome outcome_ = Outcome::notReached;
    QString snapshotPath_;
};

/*
 * Carries out one command on a relay: reading, writing or comparing its parameters, or checking
 * the link. A run makes a pass over the rows, offers to repeat it while there were errors, and
 * reads the values back after a write if that is wanted. Each pass opens the port, and the closing
 * calls matter because the I/O functions take no handle and work on the one open port. The passes
 * share the values learned so far and the flags for an identified device and for a mismatch. Once
 * the device was identified, what is known of it goes into the history, even if the command was
 * stopped or failed.
 */
#include "transfer/DeviceTransfer.h"

#include "resources/ConfiguratorStrings.h"
#include "tarvesk_io.h"

#include <limits>
#include <numeric>

namespace Text = ConfiguratorText;

DeviceTransfer::DeviceTransfer(Device device, LinkSettings link, bool writeCheck, ITransferSink& sink,
                               TransferGate& gate)
    : device_(std::move(device)), link_(std::move(link)), writeCheck_(writeCheck), sink_(sink), gate_(gate) {}

// The register appears twice, in hexadecimal with at least two digits and in decimal: 150 gives 96
// and 150, 10 gives 0a and 10. The arguments fill the numbered places of the text in this order.
QString DeviceTransfer::readErrorLine(int reg, std::int32_t code) {
    return Text::readError.arg(static_cast<std::uint32_t>(reg), 2, 16, QChar(u'0')).arg(reg).arg(code);
}

QString DeviceTransfer::writeErrorLine(int reg, std::int32_t code) {
    return Text::writeError.arg(static_cast<std::uint32_t>(reg), 2, 16, QChar(u'0')).arg(reg).arg(code);
}

// The default branch serves readAll. The link check has texts of its own and does not come here.
DeviceTransfer::Texts DeviceTransfer::textsOf(Command command) {
    switch (command) {
    case Command::writeAll: return {Text::writeAllOpening, Text::writeAllClosing, Text::repeatTableWrite};
    case Command::compare: return {Text::compareOpening, Text::compareClosing, Text::repeatTableRead};
    case Command::readValue: return {Text::readValueOpening, Text::readValueClosing, Text::repeatValueRead};
    case Command::writeValue: return {Text::writeValueOpening, Text::writeValueClosing, Text::repeatValueWrite};
    default: return {Text::readAllOpening, Text::readAllClosing, Text::repeatTableRead};
    }
}

// The value may be used only if the returned code is success.
std::int32_t DeviceTransfer::read(int reg, std::int32_t& value) const {
    return ReadSInt(static_cast<std::uint32_t>(link_.address), static_cast<std::uint32_t>(reg), &value);
}

// Counters that go beyond 32767 travel as unsigned 16-bit quantities; every other row is signed.
std::int32_t DeviceTransfer::readParameter(const ParameterRow& row, std::int32_t& value) const {
    // The row's upper limit decides how the 16 bits are read. With a limit of 65535, the word for
    // 40000 would come out as -25536 if it were read as signed.
    if (row.max <= std::numeric_limits<std::int16_t>::max())
        return read(row.address, value);
    std::uint32_t word = 0;
    const std::int32_t code =
        ReadUInt(static_cast<std::uint32_t>(link_.address), static_cast<std::uint32_t>(row.address), &word);
    value = static_cast<std::int32_t>(word);
    return code;
}

std::int32_t DeviceTransfer::write(int reg, std::int32_t value) const {
    return WriteSInt(static_cast<std::uint32_t>(link_.address), static_cast<std::uint32_t>(reg), value);
}

// A stop that came while the port was being opened ends the command before its first transaction.
bool DeviceTransfer::openPort() const {
    // The stop is looked at after the opening, so false can also mean that the port is open. For
    // this reason callers close the port on the failing path too.
    return link_.openPort() == DeviceIoResult::success && !gate_.stopRequested();
}

// A driver that refused the RS-485 mode is told in the log, once per command; the command goes on.
void DeviceTransfer::logOpened() const {
    sink_.appendLog(Text::openDone);
    if (GetRs485Refusal() != 0)
        sink_.appendLog(Text::rs485Refused);
}

void DeviceTransfer::run(Command command, const ValueArray& values, int selected) {
    values_ = values;
    selected_ = selected;
    // One entry for each row, empty until a transaction with that row succeeds. Clearing the state
    // here lets the same object run again without values from an earlier command.
    known_.assign(device_.rows.size(), std::nullopt);
    identified_ = differs_ = false;
    snapshotPath_.clear();
    if (command == Command::checkLink)
        return checkLink();
    outcome_ = runCommand(command);
    // A device that did not answer or has another version leaves no copy. The flag lasts through
    // repeated passes, so if the port fails on a repeat, what the first pass learned is still
    // kept.
    if (identified_)
        keepSnapshot(command);
}

DeviceTransfer::Outcome DeviceTransfer::runCommand(Command command) {
    bool errors = false;
    do {
        // A pass that ends early returns at once, without the question about a repeat; that
        // question is asked only after a full pass with errors in it.
        if (!runOnce(command, errors))
            return endedEarly();
    } while (errors && sink_.ask(textsOf(command).repeat));
    if (errors)
        return Outcome::errors;
    // The values are read back only after a write without errors, so a row that failed is not
    // reported a second time as a mismatch.
    if (writes(command) && writeCheck_ && !gate_.stopRequested())
        return checkRead(command);
    // Catches a stop that came during the last row, after which no further row was left to notice
    // it.
    if (gate_.stopRequested())
        return Outcome::stopped;
    return differs_ ? Outcome::differs : Outcome::done;
}

// A stop and a failure both end a pass early; the gate tells them apart, and the stop wins if both
// happened.
DeviceTransfer::Outcome DeviceTransfer::endedEarly() const {
    return gate_.stopRequested() ? Outcome::stopped : Outcome::notReached;
}

namespace {

const QString& commandText(DeviceTransfer::Command command) {
    switch (command) {
    case DeviceTransfer::Command::writeAll: return Text::snapshotWriteAll;
    case DeviceTransfer::Command::compare: return Text::snapshotCompare;
    case DeviceTransfer::Command::readValue: return Text::snapshotReadValue;
    case DeviceTransfer::Command::writeValue: return Text::snapshotWriteValue;
    default: return Text::snapshotReadAll;
    }
}

} // namespace

const QString& DeviceTransfer::outcomeText(Outcome outcome) {
    switch (outcome) {
    case Outcome::done: return Text::snapshotDone;
    case Outcome::verified: return Text::snapshotVerified;
    case Outcome::errors: return Text::snapshotErrors;
    case Outcome::differs: return Text::snapshotDiffers;
    case Outcome::stopped: return Text::snapshotStopped;
    default: return Text::snapshotNotReached;
    }
}

void DeviceTransfer::keepSnapshot(Command command) {
    SettingsHistory::Snapshot snapshot{QDateTime::currentDateTime(), commandText(command), link_.port, link_.address,
                                       device_.nameLong, device_.version, {}, known_, outcomeText(outcome_)};
    // The registers are added in row order, which is the order of the known values, so the two
    // lists match entry by entry.
    for (const ParameterRow& row : device_.rows)
        snapshot.registers.push_back(row.address);
    snapshotPath_ = history_.record(snapshot);
    // A copy that cannot be saved is only told in the log; the outcome of the command stays as it
    // was.
    if (snapshotPath_.isEmpty())
        sink_.appendLog(Text::snapshotFailed.arg(history_.folderOf(link_.port, link_.address)));
}

bool DeviceTransfer::isTableWide(Command command) const {
    return command != Command::readValue && command != Command::writeValue;
}

// A command for a single value needs a valid selected row, because the checked access to the rows
// throws for -1. Commands over the whole table ignore the selection.
std::vector<int> DeviceTransfer::rowsOf(Command command) const {
    if (!isTableWide(command))
        return {selected_};
    std::vector<int> rows(device_.rows.size());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

void DeviceTransfer::showProgress(Command command, int row) {
    // The row counts from 0, so row 11 of 48 gives 100 * 12 / 48 = 25 percent. An empty table does
    // not lead to a division by zero, as this is called only from the loops over the rows.
    if (isTableWide(command))
        sink_.setProgress(static_cast<int>(100 * (row + 1) / static_cast<int>(device_.rows.size())));
}

// True means that the pass reached its end, even if single rows failed; those are reported through
// errors. Both flags start afresh, so the last pass alone decides the outcome.
bool DeviceTransfer::runOnce(Command command, bool& errors) {
    errors = false;
    differs_ = false;
    sink_.clearLog();
    sink_.appendLog(textsOf(command).opening);
    if (!openAndIdentify())
        return false;
    for (int row : rowsOf(command)) {
        // Stops take effect between rows, so a transaction that has begun is finished first.
        if (gate_.stopRequested()) {
            ClosePort();
            return false;
        }
        visitRow(command, row, errors);
        showProgress(command, row);
    }
    sink_.setProgress(0);
    sink_.appendLog(textsOf(command).closing);
    ClosePort();
    return true;
}

bool DeviceTransfer::openAndIdentify() {
    if (!openPort()) {
        sink_.appendLog(Text::openFailed);
        ClosePort();
        return false;
    }
    logOpened();
    sink_.appendLog(Text::deviceCheck);
    std::int32_t version = 0;
    // The version is read and compared before any row is touched. Writing to a device with another
    // version could put values into registers that mean something else there.
    const std::int32_t code = read(device_.versionRegister, version);
    if (code != DeviceIoResult::success) {
        sink_.appendLog(Text::versionFailed);
        ClosePort();
        sink_.appendLog(readErrorLine(device_.versionRegister, code));
        return false;
    }
    if (version != device_.version) {
        sink_.appendLog(Text::deviceMismatchLog);
        ClosePort();
        sink_.tell(Text::deviceMismatch);
        return false;
    }
    sink_.appendLog(Text::deviceIdentity.arg(device_.nameLong).arg(version));
    sink_.appendLog(Text::deviceDone);
    identified_ = true;
    return true;
}

void DeviceTransfer::visitRow(Command command, int row, bool& errors) {
    const ParameterRow& parameter = device_.rows.at(static_cast<std::size_t>(row));
    if (writes(command)) {
        // Read-only rows are passed over without an error, so a full table can be given for
        // writing.
        if (parameter.readOnly != 0)
            return;
        const std::int32_t value = values_.at(static_cast<std::size_t>(row)).nValue;
        const std::int32_t code = write(parameter.address, value);
        if (code == DeviceIoResult::success) {
            // A write the device accepted makes the value known without reading it. A later check
            // read replaces it with what the device returns.
            known_.at(static_cast<std::size_t>(row)) = value;
            sink_.setValue(row, value, 0);
            sink_.setDeviceValue(row, value);
            sink_.restRowIcon(row);
        } else {
            sink_.appendLog(writeErrorLine(parameter.address, code));
            errors = true;
        }
        // The pause follows failed writes as well. A single write has no next row to wait for.
        if (command == Command::writeAll)
            gate_.pause(kWritePause);
        return;
    }
    // A failed read has already been logged and counted by readRow, so nothing is left to do here.
    const std::optional<std::int32_t> value = readRow(row, errors);
    if (!value)
        return;
    if (command == Command::compare) {
        // Comparing leaves the table's values alone. For a row that differs, matches writes the
        // log line and sets the icon.
        if (matches(row, *value))
            sink_.restRowIcon(row);
        return;
    }
    const bool single = command == Command::readValue;
    sink_.setValue(row, *value, single ? 1 : 0);
    sink_.restRowIcon(row);
    sink_.markUnsaved();
    if (single)
        sink_.refreshEditor();
}

// Relies on the version check of the write pass and does not repeat it. Each repeat reads all the
// rows again and clears both flags first, so a row that failed once can still end as verified.
DeviceTransfer::Outcome DeviceTransfer::checkRead(Command command) {
    const bool table = command == Command::writeAll;
    bool errors = false;
    do {
        errors = false;
        differs_ = false;
        sink_.appendLog(table ? Text::checkTableOpening : Text::checkValueOpening);
        if (!openPort()) {
            sink_.appendLog(Text::openFailed);
            ClosePort();
            return endedEarly();
        }
        logOpened();
        for (int row : rowsOf(command)) {
            if (gate_.stopRequested()) {
                ClosePort();
                return Outcome::stopped;
            }
            // Read-only rows were not written, so the device may rightly hold another value there
            // than the table.
            if (device_.rows.at(static_cast<std::size_t>(row)).readOnly == 0) {
                // The result of matches is not needed, because a mismatch is remembered in
                // differs_.
                if (const auto value = readRow(row, errors))
                    matches(row, *value);
                if (table)
                    gate_.pause(kWritePause);
            }
            showProgress(command, row);
        }
        sink_.setProgress(0);
        sink_.appendLog(table ? Text::checkTableClosing : Text::checkValueClosing);
        ClosePort();
    } while (errors && sink_.ask(table ? Text::repeatCheckTable : Text::repeatCheckValue));
    // Errors come before differences: with a row unread, the check cannot say that the rest is the
    // whole picture.
    if (errors)
        return Outcome::errors;
    return differs_ ? Outcome::differs : Outcome::verified;
}

// On failure errors is set and the result is empty. The flag is not cleared by a later success, so
// one bad row marks the whole pass.
std::optional<std::int32_t> DeviceTransfer::readRow(int row, bool& errors) {
    const ParameterRow& parameter = device_.rows.at(static_cast<std::size_t>(row));
    std::int32_t value = 0;
    const std::int32_t code = readParameter(parameter, value);
    if (code != DeviceIoResult::success) {
        sink_.appendLog(readErrorLine(parameter.address, code));
        errors = true;
        return std::nullopt;
    }
    known_.at(static_cast<std::size_t>(row)) = value;
    sink_.setDeviceValue(row, value);
    return value;
}

// Compares with the values given to run, not with what the sink shows. The flag is only ever set
// here; each pass clears it at its start.
bool DeviceTransfer::matches(int row, std::int32_t value) {
    if (value == values_.at(static_cast<std::size_t>(row)).nValue)
        return true;
    sink_.appendLog(Text::valueMismatch.arg(device_.rows.at(static_cast<std::size_t>(row)).address));
    sink_.setRowIcon(row, RowIcon::mismatch);
    differs_ = true;
    return false;
}

// Makes a single transaction, the reading of the version, and writes nothing to the device. A port
// that does not open and a device that does not answer give the same message, while a device with
// another version gets its own.
void DeviceTransfer::checkLink() {
    sink_.clearLog();
    sink_.appendLog(Text::linkCheckOpening);
    sink_.appendLog(Text::linkCheckPort + link_.port);
    if (!openPort()) {
        sink_.appendLog(Text::openFailed);
        ClosePort();
        sink_.tell(Text::noLink);
        return;
    }
    logOpened();
    sink_.appendLog(Text::linkCheckLink);
    std::int32_t version = 0;
    if (read(device_.versionRegister, version) != DeviceIoResult::success) {
        sink_.appendLog(Text::linkCheckFailed);
        ClosePort();
        sink_.tell(Text::noLink);
        return;
    }
    sink_.appendLog(Text::linkCheckDone);
    // The version is already in hand, so the port can be released before it is compared.
    ClosePort();
    sink_.appendLog(Text::linkCheckDevice);
    if (version != device_.version) {
        sink_.appendLog(Text::linkCheckFailed);
        sink_.tell(Text::deviceMismatch);
        return;
    }
    sink_.appendLog(Text::deviceIdentity.arg(device_.nameLong).arg(version));
    sink_.appendLog(Text::deviceDone);
}

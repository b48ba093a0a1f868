/*
 * Carries out one command and returns its exit code. run() prepares the device tables and, for
 * commands that talk to relays, the catalog; the command then loads its files and either works on
 * them alone or hands a callback to forEachRelay(), which identifies each relay before calling it.
 * Traffic with a relay passes through transfer(), and differences are printed by show().
 * Comparison results go to out_, while progress, notices and errors go to err_, so that redirected
 * results stay free of messages.
 */
#include "command_line/ConfigTool.h"

#include "command_line/ConfigToolStrings.h"
#include "command_line/ConsoleTransferSink.h"
#include "command_line/DifferenceTable.h"
#include "command_line/RelayIdentity.h"
#include "resources/ConfiguratorStrings.h"
#include "table/ParameterModel.h"
#include "table/SettingsSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace Text = ConfigToolText;

namespace {

// Box texts may hold CR LF line ends; on the console a bare line feed is wanted.
QString oneBlock(const QString& boxText) {
    return QString(boxText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Gives one value per row, in row order. read() needs it only because a transfer takes a value
// array; what it saves comes from the device.
ValueArray defaultsOf(const std::vector<ParameterRow>& rows) {
    ValueArray values;
    for (const ParameterRow& row : rows)
        values.push_back({0, row.defaultValue});
    return values;
}

// The values a read brought, every one of them; none when a row is missing.
std::optional<ValueArray> complete(const SettingsComparison::Values& known) {
    // One gap refuses the whole set: 5, none, 7 gives no array, not a shorter one whose later
    // values would have moved up a row.
    ValueArray values;
    for (const auto& value : known) {
        if (!value)
            return std::nullopt;
        values.push_back({0, *value});
    }
    return values;
}

bool writableOutsideLimits(const DeviceTables::Table& table, const ValueArray& values) {
    // The limit check belongs to ParameterModel, so a temporary model is filled with the values
    // and asked. There must be a value for each row, or at() throws.
    ParameterModel model(table.device.rows, table.shortName.toStdU16String());
    for (int row = 0; row < model.rowCount(); ++row)
        model.setValue(row, values.at(static_cast<std::size_t>(row)).nValue, 0);
    return model.writableOutsideLimits();
}

} // namespace

// Streams cannot be copied, so out_ and err_ refer to the caller's objects, which must outlive
// this tool.
ConfigTool::ConfigTool(QTextStream& out, QTextStream& err, bool terminal, TransferGate& gate,
                       SettingsHistory history)
    : out_(out), err_(err), terminal_(terminal), gate_(gate), history_(std::move(history)) {}

int ConfigTool::usageError(const QString& why) {
    return fail(why);
}

// Returns the failure code so that a caller can report and leave in one statement.
int ConfigTool::fail(const QString& line) {
    err_ << Text::prefix << line << '\n';
    err_.flush();
    return kFailed;
}

int ConfigTool::run(const ConfigOptions& options, const QString& pluginDir) {
    // Must come before the command is started, since load() and forEachRelay() use tables_ without
    // testing it.
    tables_.emplace(pluginDir);
    // Only identification over the line uses the catalog, so diff and sheet run without loading
    // it.
    if (options.usesLine())
        catalog_.emplace(RelayCatalog::load(pluginDir));
    switch (options.command) {
    case ConfigOptions::Command::read: return read(options);
    case ConfigOptions::Command::write: return write(options);
    case ConfigOptions::Command::compare: return compare(options);
    case ConfigOptions::Command::diff: return diff(options);
    case ConfigOptions::Command::sheet: return sheet(options);
    default: return kFailed;
    }
}

// Works in two passes: the name and version in the file select the table, and the table's row
// count then tells how many values to read. Each failure is printed here, so callers just return
// kFailed.
std::optional<ConfigTool::LoadedFile> ConfigTool::load(const QString& path) {
    // A path that is no regular file gets an empty identity and so ends in the same message as a
    // file without a device name.
    const ConfigurationFile::Identity identity =
        ConfigurationFile::isRegularFile(path) ? ConfigurationFile::readIdentity(path) : ConfigurationFile::Identity{};
    if (identity.name.isEmpty()) {
        fail(ConfiguratorText::loadFailed.arg(path));
        return std::nullopt;
    }
    std::optional<DeviceTables::Table> table = tables_->find(identity.name, identity.version);
    if (!table) {
        fail(Text::unknownDevice.arg(path, identity.name).arg(identity.version));
        return std::nullopt;
    }
    std::optional<ValueArray> values = ConfigurationFile::readValues(path, table->device.rows.size());
    if (!values) {
        fail(ConfiguratorText::loadFailed.arg(path));
        return std::nullopt;
    }
    return LoadedFile{path, std::move(*table), std::move(*values)};
}

// Goes on to the next address after a failure and returns the highest code that a relay gave. The
// exit codes must therefore be numbered so that a worse result is larger.
int ConfigTool::forEachRelay(const ConfigOptions& options, const RelayCommand& command) {
    int worst = kDone;
    for (int address : options.addresses) {
        // Tested before each relay, so a stop leaves the remaining addresses alone. The run then
        // counts as failed even if the earlier relays succeeded.
        if (gate_.stopRequested())
            return kFailed;
        // A copy for each relay, because the address changes while the other line settings stay as
        // given.
        LinkSettings link = options.link;
        link.address = address;
        if (options.addresses.size() > 1) {
            err_ << Text::relayHeading.arg(address) << '\n';
            err_.flush();
        }
        // Done anew for each address, since the relays on one line may differ in device and
        // version.
        const RelayIdentity::Found found = RelayIdentity::identify(*catalog_, *tables_, link);
        const int result = found.table ? command(link, *found.table) : fail(found.failure);
        worst = std::max(worst, result);
    }
    return worst;
}

// Runs one command on one relay and hands back the outcome along with the device's values. These
// are set whatever the outcome and may have gaps, so the caller has to judge both.
DeviceTransfer::Outcome ConfigTool::transfer(const LinkSettings& link, const DeviceTables::Table& relay,
                                             DeviceTransfer::Command command, const ValueArray& values, bool verify,
                                             SettingsComparison::Values& known) {
    ConsoleTransferSink sink(err_, terminal_);
    DeviceTransfer device(relay.device, link, verify, sink, gate_);
    device.setHistory(history_);
    device.run(command, values, -1);
    // The bar shares err_ with the notices below and has to be finished before they are written.
    sink.finishBar();
    if (!device.snapshotPath().isEmpty())
        err_ << Text::snapshotKept.arg(device.snapshotPath()) << '\n';
    // The stop is reported here, which is why the commands return kFailed for it without a message
    // of their own.
    if (device.outcome() == DeviceTransfer::Outcome::stopped)
        err_ << Text::prefix << Text::interrupted.arg(Text::relayHeading.arg(link.address)) << '\n';
    err_.flush();
    known = device.deviceValues();
    return device.outcome();
}

// Both name and version must agree, because the file's values are ordered by the rows of its own
// table and would land on the wrong settings in another.
bool ConfigTool::sameDevice(const LoadedFile& file, const DeviceTables::Table& relay, int address) {
    if (file.table.device.nameLong == relay.device.nameLong && file.table.device.version == relay.device.version)
        return true;
    fail(Text::commandFailed.arg(address).arg(oneBlock(ConfiguratorText::otherDeviceFile.arg(file.table.device.nameLong)
                                                                             .arg(file.table.device.version))));
    return false;
}

bool ConfigTool::save(const QString& path, const QByteArray& bytes) {
    // QSaveFile replaces the target only in commit(), so a failed or short write leaves an
    // existing file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    fail(Text::outputFailed.arg(path));
    return false;
}

int ConfigTool::read(const ConfigOptions& options) {
    // With one address the output is a file. With several it is a folder, created if needed, with
    // a file for each relay: address 5 goes to 5.tcf.
    const bool several = options.addresses.size() > 1;
    if (several && !QDir().mkpath(options.output))
        return fail(Text::outputFailed.arg(options.output));
    return forEachRelay(options, [&](const LinkSettings& link, const DeviceTables::Table& relay) {
        SettingsComparison::Values known;
        const DeviceTransfer::Outcome outcome =
            transfer(link, relay, DeviceTransfer::Command::readAll, defaultsOf(relay.device.rows), false, known);
        const QString path =
            several ? QDir(options.output).filePath(QString::number(link.address) + QStringLiteral(".tcf")) : options.output;
        const std::optional<ValueArray> values = complete(known);
        // An outcome of done is not enough; each row must also have brought its value. Nothing is
        // saved from a partial read.
        if (outcome != DeviceTransfer::Outcome::done || !values)
            return outcome == DeviceTransfer::Outcome::stopped ? kFailed
                                                                : fail(Text::incompleteRead.arg(link.address).arg(path));
        // The relay's name and version go into the file, where load() later needs them to find the
        // table.
        if (!ConfigurationFile::save(path, relay.device.nameLong, relay.device.version, QDate::currentDate(), *values))
            return fail(Text::outputFailed.arg(path));
        err_ << Text::written.arg(path) << '\n';
        err_.flush();
        return kDone;
    });
}

int ConfigTool::write(const ConfigOptions& options) {
    const std::optional<LoadedFile> file = load(options.files.at(0));
    if (!file)
        return kFailed;
    // The file is judged before the line is used, so values outside the limits are refused before
    // the first relay receives anything.
    if (writableOutsideLimits(file->table, file->values))
        return fail(oneBlock(ConfiguratorText::outsideLimitsRefused));
    return forEachRelay(options, [&](const LinkSettings& link, const DeviceTables::Table& relay) {
        // A relay of another kind fails only its own address; the loop carries on with the next.
        if (!sameDevice(*file, relay, link.address))
            return kFailed;
        SettingsComparison::Values known;
        const DeviceTransfer::Outcome outcome =
            transfer(link, relay, DeviceTransfer::Command::writeAll, file->values, options.verify, known);
        // What counts as success depends on the request: when verification was asked for, an
        // outcome of plain done is a failure.
        const DeviceTransfer::Outcome wanted =
            options.verify ? DeviceTransfer::Outcome::verified : DeviceTransfer::Outcome::done;
        if (outcome == wanted)
            return kDone;
        return outcome == DeviceTransfer::Outcome::stopped
                   ? kFailed
                   : fail(Text::commandFailed.arg(link.address).arg(DeviceTransfer::outcomeText(outcome)));
    });
}

int ConfigTool::compare(const ConfigOptions& options) {
    const std::optional<LoadedFile> file = load(options.files.at(0));
    if (!file)
        return kFailed;
    return forEachRelay(options, [&](const LinkSettings& link, const DeviceTables::Table& relay) {
        if (!sameDevice(*file, relay, link.address))
            return kFailed;
        SettingsComparison::Values known;
        const DeviceTransfer::Outcome outcome =
            transfer(link, relay, DeviceTransfer::Command::compare, file->values, false, known);
        // These two outcomes end without a table. Any other, errors included, goes on to show the
        // values that are known.
        if (outcome == DeviceTransfer::Outcome::stopped || outcome == DeviceTransfer::Outcome::notReached)
            return outcome == DeviceTransfer::Outcome::stopped
                       ? kFailed
                       : fail(Text::commandFailed.arg(link.address).arg(DeviceTransfer::outcomeText(outcome)));
        // The device comes first and the file second, the same order as the column headings passed
        // to show().
        const auto differences =
            SettingsComparison::differences(relay.device.rows, known, SettingsComparison::of(file->values));
        if (options.addresses.size() > 1)
            out_ << Text::relayHeading.arg(link.address) << '\n';
        const int result = show(differences, Text::deviceColumn, QFileInfo(file->path).fileName());
        // Tested after show(), so the differences found are still printed, but the relay counts as
        // failed and the result of show() is dropped.
        if (outcome == DeviceTransfer::Outcome::errors)
            return fail(Text::commandFailed.arg(link.address).arg(DeviceTransfer::outcomeText(outcome)));
        return result;
    });
}

int ConfigTool::diff(const ConfigOptions& options) {
    const std::optional<LoadedFile> first = load(options.files.at(0));
    // The second file is tried only when the first was loaded, so a single load error is printed.
    const std::optional<LoadedFile> second = first ? load(options.files.at(1)) : std::nullopt;
    if (!first || !second)
        return kFailed;
    // The first file's rows serve for both sets of values below, which holds only for the same
    // device and version.
    if (first->table.device.nameLong != second->table.device.nameLong ||
        first->table.device.version != second->table.device.version)
        return fail(Text::otherDeviceFiles.arg(first->table.device.nameLong)
                        .arg(first->table.device.version)
                        .arg(second->table.device.nameLong)
                        .arg(second->table.device.version));
    const auto differences = SettingsComparison::differences(
        first->table.device.rows, SettingsComparison::of(first->values), SettingsComparison::of(second->values));
    return show(differences, QFileInfo(first->path).fileName(), QFileInfo(second->path).fileName());
}

int ConfigTool::show(const std::vector<SettingsComparison::Difference>& differences, const QString& firstHeading,
                     const QString& secondHeading) {
    if (differences.empty())
        out_ << Text::noDifferences << '\n';
    else
        out_ << DifferenceTable::text(differences, firstHeading, secondHeading)
             << Text::differenceCount.arg(differences.size()) << '\n';
    // Written out at once, so that the table comes before any later message on err_.
    out_.flush();
    // Differences have a code of their own, so a script can tell them from equality and from
    // failure.
    return differences.empty() ? kDone : kDiffers;
}

int ConfigTool::sheet(const ConfigOptions& options) {
    const std::optional<LoadedFile> file = load(options.files.at(0));
    if (!file)
        return kFailed;
    // The time in the head is that of the file's last change, not the moment the sheet is made.
    const SettingsSheet::Head head{file->table.device.nameLong, file->table.device.version, file->path, std::nullopt,
                                   QFileInfo(file->path).lastModified()};
    const QString html = SettingsSheet::html(head, file->table.device.rows, SettingsComparison::of(file->values));
    // save() has already printed the reason.
    if (!save(options.output, html.toUtf8()))
        return kFailed;
    err_ << Text::written.arg(options.output) << '\n';
    err_.flush();
    return kDone;
}

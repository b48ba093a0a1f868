#pragma once
// vkp-config: the configurator's device commands and files without its windows. Reads a relay into a file,
// writes a file into a relay (checked by reading back), compares a relay with a file or two files, prints a
// file's settings sheet. The relays are named by what they report; the tables come from the device
// libraries. Exit status 0 done (no difference), 1 differences found, 2 anything that went wrong.

#include "RelayCatalog.h"
#include "command_line/ConfigOptions.h"
#include "command_line/DeviceTables.h"
#include "files/ConfigurationFile.h"
#include "files/SettingsHistory.h"
#include "transfer/TransferGate.h"

#include <QTextStream>

#include <functional>
#include <optional>

class ConsoleTransferSink;

class ConfigTool {
public:
    static constexpr int kDone = 0;
    static constexpr int kDiffers = 1;
    static constexpr int kFailed = 2;

    // `gate` is the one a stop (Ctrl-C) is requested through.
    ConfigTool(QTextStream& out, QTextStream& err, bool terminal, TransferGate& gate,
               SettingsHistory history = SettingsHistory());

    // Runs the command the options describe; `pluginDir` is the device libraries' folder.
    int run(const ConfigOptions& options, const QString& pluginDir);
    // For a wrong command line: one line saying why; 2.
    int usageError(const QString& why);

private:
    struct LoadedFile {
        QString path;
        DeviceTables::Table table;
        ValueArray values;
    };
    using RelayCommand = std::function<int(const LinkSettings& link, const DeviceTables::Table& relay)>;

    int fail(const QString& line);
    std::optional<LoadedFile> load(const QString& path);
    int forEachRelay(const ConfigOptions& options, const RelayCommand& command);
    // Runs one device command; the transfer's outcome, its device values in `known`.
    DeviceTransfer::Outcome transfer(const LinkSettings& link, const DeviceTables::Table& relay,
                                     DeviceTransfer::Command command, const ValueArray& values, bool verify,
                                     SettingsComparison::Values& known);
    bool sameDevice(const LoadedFile& file, const DeviceTables::Table& relay, int address);

    int read(const ConfigOptions& options);
    int write(const ConfigOptions& options);
    int compare(const ConfigOptions& options);
    int diff(const ConfigOptions& options);
    int sheet(const ConfigOptions& options);
    bool save(const QString& path, const QByteArray& bytes);
    // The table of differing rows (or "различий нет") on standard output; kDone or kDiffers.
    int show(const std::vector<SettingsComparison::Difference>& differences, const QString& firstHeading,
             const QString& secondHeading);

    QTextStream& out_;
    QTextStream& err_;
    bool terminal_;
    TransferGate& gate_;
    SettingsHistory history_;
    std::optional<DeviceTables> tables_;
    std::optional<RelayCatalog> catalog_;
};

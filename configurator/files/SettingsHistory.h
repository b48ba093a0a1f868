#pragma once
// The history of what was read from and written to each relay: every device command of the configurator and
// of vkp-config leaves one stamped copy in a folder of the relay's own (its port and address), named so that
// the copies sort by time. A copy is a configuration file the configurator opens ("info" and, when every
// value is known, "data") with two sections it passes over: "snapshot" (time, command, port, address, model,
// firmware, result, the registers whose value is not known) and "values" (register=value for every value
// known). Folders are the user's alone (0700), files too (0600), less what the umask takes.

#include "table/SettingsComparison.h"

#include <QDateTime>
#include <QString>

#include <vector>

class SettingsHistory {
public:
    struct Snapshot {
        QDateTime time;
        QString command; // ConfiguratorText::snapshotRead, ...
        QString port;
        int address = 0;
        QString model; // the device's full name
        int firmware = 0;
        std::vector<int> registers;        // the table's registers, in table order
        SettingsComparison::Values values; // index-aligned with `registers`
        QString result;                    // ConfiguratorText::snapshotDone, ...
    };

    // $XDG_DATA_HOME/Tarvesk/Configurator/history.
    static QString defaultRoot();

    explicit SettingsHistory(QString root = defaultRoot()) : root_(std::move(root)) {}

    // The relay's folder: its port name with every character but letters, digits, ".", "+" and "-" as "_",
    // then "@" and the address.
    QString folderOf(const QString& port, int address) const;

    // Writes the copy (a second one of the same millisecond gets "_2" before ".tcf", which sorts after it);
    // its path, or empty when it could not be written.
    QString record(const Snapshot& snapshot) const;

    // The copies of a relay's folder, oldest first.
    QStringList copies(const QString& port, int address) const;

private:
    QString root_;
};

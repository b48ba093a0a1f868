#pragma once
// The configurator's per-user settings: organisation "Tarvesk", application "Configurator", group "settings".
// The file is the user's alone (0600, less what the umask takes): it is readied so before the first change,
// and QSettings keeps the mode of the file it replaces.

#include <QSettings>

class ConfiguratorStore : public QSettings {
public:
    ConfiguratorStore() : QSettings(QStringLiteral("Tarvesk"), QStringLiteral("Configurator")) {
        beginGroup(QStringLiteral("settings"));
    }

    // Every change goes through here, so the file is the user's alone before QSettings writes it.
    void setValue(const QString& key, const QVariant& value);

    // "CRC": whether every write is checked by reading it back (default on).
    bool writeCheck() { return value(QStringLiteral("CRC"), 1).toInt() != 0; }
    void setWriteCheck(bool on) { setValue(QStringLiteral("CRC"), on ? 1 : 0); }

private:
    bool prepared_ = false;
};

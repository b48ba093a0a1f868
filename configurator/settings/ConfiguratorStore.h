#pragma once
// The configurator's per-user settings: organisation "Tarvesk", application "Configurator", group "settings".

#include <QSettings>

class ConfiguratorStore : public QSettings {
public:
    ConfiguratorStore() : QSettings(QStringLiteral("Tarvesk"), QStringLiteral("Configurator")) {
        beginGroup(QStringLiteral("settings"));
    }

    // "CRC": whether every write is checked by reading it back (default on).
    bool writeCheck() { return value(QStringLiteral("CRC"), 1).toInt() != 0; }
    void setWriteCheck(bool on) { setValue(QStringLiteral("CRC"), on ? 1 : 0); }
};

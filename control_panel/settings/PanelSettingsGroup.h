#pragma once
// The "settings" group of the panel's per-user store (organisation "Tarvesk", application
// "CPL_VKP417_Lift"), open for the lifetime of the object.

#include <QSettings>

class PanelSettingsGroup {
public:
    PanelSettingsGroup() : store_(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift")) {
        store_.beginGroup(QStringLiteral("settings"));
    }
    QSettings& operator*() { return store_; }
    QSettings* operator->() { return &store_; }

    // Writes the changes out; false when the store refused them.
    bool commit() {
        store_.sync();
        return store_.status() == QSettings::NoError;
    }

private:
    QSettings store_;
};

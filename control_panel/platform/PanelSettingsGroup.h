#pragma once
// The "settings" group of the panel's per-user store (organisation "Tarvesk", application
// "CPL_VKP417_Lift"), open for the lifetime of the object.
//
// QSettings keeps values that it could not write in a cache that every later QSettings object of the same
// file shares, and writes them out with the next successful store. A refused commit therefore takes its own
// changes back: the next store writes only what it was asked to.

#include <QHash>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <optional>

class PanelSettingsGroup {
public:
    PanelSettingsGroup();
    ~PanelSettingsGroup();
    PanelSettingsGroup(const PanelSettingsGroup&) = delete;
    PanelSettingsGroup& operator=(const PanelSettingsGroup&) = delete;

    QVariant value(const QString& key, const QVariant& absent = {}) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Writes the changes out into a file for the user alone (PrivateFiles); false when the store refused them
    // or its file could not be made the user's alone, the changes then taken back.
    bool commit();

private:
    QSettings store_;
    // What each changed key held before this object changed it; none for a key that was absent.
    QHash<QString, std::optional<QVariant>> before_;

    void rememberBefore(const QString& key);
    void takeBack();
};

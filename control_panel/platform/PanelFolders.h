#pragma once
// The panel's data folders "vkp_settings" and "vkp_db" in $XDG_DATA_HOME/Tarvesk/CPL_VKP417_Lift/; the
// archive writer and the archive browser take the archive folder from here.

#include <QString>

class PanelFolders {
public:
    static QString dataFolder();
    static QString settingsFolder() { return dataFolder() + QStringLiteral("/vkp_settings"); }
    static QString archiveFolder() { return dataFolder() + QStringLiteral("/vkp_db"); }

    // Creates the folder and any missing parents for the user alone (PrivateFiles); an existing folder counts
    // as success.
    static bool create(const QString& path);
};

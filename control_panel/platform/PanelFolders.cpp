/*
 * Builds the data path on GenericDataLocation, which adds no application name, and leaves the
 * making of folders to PrivateFiles.
 */
#include "platform/PanelFolders.h"

#include "platform/PrivateFiles.h"

#include <QStandardPaths>

QString PanelFolders::dataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarvesk/CPL_VKP417_Lift");
}

bool PanelFolders::create(const QString& path) {
    return PrivateFiles::makeFolder(path);
}

#include "platform/PanelFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString PanelFolders::dataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarvesk/CPL_VKP417_Lift");
}

bool PanelFolders::create(const QString& path) {
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

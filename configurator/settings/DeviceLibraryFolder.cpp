/*
 * Follows the executable's directory, not the working directory; needs a QCoreApplication.
 */
#include "settings/DeviceLibraryFolder.h"

#include <QCoreApplication>

QString deviceLibraryFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
}

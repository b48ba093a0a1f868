/*
 * Finds a numbered SVG among the compiled-in resources for use as an icon.
 */
#include "resources/ConfiguratorResources.h"

#include <QFile>

QIcon ConfiguratorResources::icon(int id) {
    const QString path = QStringLiteral(":/configurator/icons/%1.svg").arg(id);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

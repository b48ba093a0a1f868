/*
 * Readies the settings file once per store object before handing a change to QSettings; a failed
 * attempt is repeated at the next change.
 */
#include "settings/ConfiguratorStore.h"

#include "LogCategories.h"
#include "platform/PrivateFiles.h"

void ConfiguratorStore::setValue(const QString& key, const QVariant& value) {
    if (!prepared_) {
        prepared_ = PrivateFiles::prepareFile(fileName());
        if (!prepared_)
            qCWarning(lcConfigurator) << "cannot make" << fileName() << "the user's alone";
    }
    QSettings::setValue(key, value);
}

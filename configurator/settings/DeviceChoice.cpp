/*
 * Loads and stores the remembered device selection, each call through a short-lived
 * ConfiguratorStore of its own.
 */
#include "settings/DeviceChoice.h"

#include "settings/ConfiguratorStore.h"

namespace {

const QString kConnect = QStringLiteral("device_connect");
const QString kSelect = QStringLiteral("device_select");
const QString kVersion = QStringLiteral("device_version");

// Compares as text, because a settings file can hand a number back as a string: a stored "1"
// equals the int 1. An absent key counts as its default, so an untouched choice writes nothing.
void storeIfChanged(ConfiguratorStore& store, const QString& name, const QVariant& value,
                    const QVariant& byDefault) {
    if (store.value(name, byDefault).toString() != value.toString())
        store.setValue(name, value);
}

} // namespace

DeviceChoice DeviceChoice::load() {
    ConfiguratorStore store;
    return {store.value(kConnect, 1).toInt() != 0, store.value(kSelect).toString(),
            store.value(kVersion).toString()};
}

void DeviceChoice::storeChanges() const {
    ConfiguratorStore store;
    storeIfChanged(store, kConnect, online ? 1 : 0, 1);
    storeIfChanged(store, kSelect, device, QString());
    storeIfChanged(store, kVersion, version, QString());
}

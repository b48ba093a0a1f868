#include "archive/ArchiveSettingsStore.h"

#include "platform/PanelSettingsGroup.h"

#include <QVariant>

namespace {

const QString kValueName = QStringLiteral("pdb");

} // namespace

ArchiveSettings ArchiveSettingsStore::load() {
    PanelSettingsGroup group;
    const QVariant stored = group.value(kValueName);
    std::optional<ArchiveSettings> settings;
    if (stored.metaType().id() == QMetaType::QByteArray)
        settings = ArchiveSettings::fromBytes(stored.toByteArray());
    return settings.value_or(ArchiveSettings::defaults());
}

bool ArchiveSettingsStore::save(const ArchiveSettings& settings) {
    PanelSettingsGroup group;
    group.setValue(kValueName, settings.toBytes());
    return group.commit();
}

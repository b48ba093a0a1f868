#include "archive/ArchiveSettingsStore.h"

#include "platform/PanelSettingsGroup.h"

#include <QVariant>

#include <mutex>

namespace {

const QString kValueName = QStringLiteral("pdb");

// Several writers of one program (the monitor runs one a relay) read the stored settings at once. Qt guards
// its shared settings cache with a lock of its own that ThreadSanitizer cannot see, so the writers take turns
// under ours, which costs nothing at one read a record.
std::mutex storeLock;

} // namespace

ArchiveSettings ArchiveSettingsStore::load() {
    const std::lock_guard lock(storeLock);
    PanelSettingsGroup group;
    const QVariant stored = group.value(kValueName);
    std::optional<ArchiveSettings> settings;
    if (stored.metaType().id() == QMetaType::QByteArray)
        settings = ArchiveSettings::fromBytes(stored.toByteArray());
    return settings.value_or(ArchiveSettings::defaults());
}

bool ArchiveSettingsStore::save(const ArchiveSettings& settings) {
    const std::lock_guard lock(storeLock);
    PanelSettingsGroup group;
    group.setValue(kValueName, settings.toBytes());
    return group.commit();
}

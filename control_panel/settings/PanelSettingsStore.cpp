#include "PanelSettingsStore.h"

#include "PasswordVerifier.h"

#include <QSettings>
#include <QVariant>

namespace {

const QString kOrganisation = QStringLiteral("Tarvesk");
const QString kApplication = QStringLiteral("CPL_VKP417_Lift");
const QString kGroup = QStringLiteral("settings");
const QString kRecordValue = QStringLiteral("system");

QString powerValueName(int selector) { return QStringLiteral("pow%1").arg(selector); }

// The "settings" group of the panel's store, open for the lifetime of the object.
class SettingsGroup {
public:
    SettingsGroup() : store_(kOrganisation, kApplication) { store_.beginGroup(kGroup); }
    QSettings& operator*() { return store_; }
    QSettings* operator->() { return &store_; }

    bool commit() {
        store_.sync();
        return store_.status() == QSettings::NoError;
    }

private:
    QSettings store_;
};

} // namespace

PanelSettings PanelSettingsStore::load() {
    SettingsGroup group;
    const QVariant stored = group->value(kRecordValue);
    std::optional<PanelSettings> record;
    if (stored.metaType().id() == QMetaType::QByteArray)
        record = PanelSettings::fromBytes(stored.toByteArray());
    if (!record)
        return PanelSettings::defaults();
    PasswordVerifier::replacePlainPassword(*record);
    return *record;
}

bool PanelSettingsStore::save(const PanelSettings& settings) {
    SettingsGroup group;
    group->setValue(kRecordValue, settings.toBytes());
    return group.commit();
}

int PanelSettingsStore::power(int selector) {
    SettingsGroup group;
    return group->value(powerValueName(selector), 0).toInt();
}

bool PanelSettingsStore::setPower(int selector, int choice) {
    SettingsGroup group;
    group->setValue(powerValueName(selector), choice);
    return group.commit();
}

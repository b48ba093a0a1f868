/*
 * Each call opens the settings group for itself, reads or writes one value there and keeps nothing
 * afterwards; the writing calls return what commit reports.
 */
#include "settings/PanelSettingsStore.h"

#include "platform/PanelSettingsGroup.h"
#include "settings/PasswordVerifier.h"

#include <QVariant>

namespace {

const QString kRecordValue = QStringLiteral("system");
const QString kRs485Value = QStringLiteral("rs485");

QString powerValueName(int selector) { return QStringLiteral("pow%1").arg(selector); }

} // namespace

PanelSettings PanelSettingsStore::load() {
    PanelSettingsGroup group;
    const QVariant stored = group.value(kRecordValue);
    std::optional<PanelSettings> record;
    // A value of another type counts as absent, since toByteArray would turn a text, for instance,
    // into bytes instead of failing.
    if (stored.metaType().id() == QMetaType::QByteArray)
        record = PanelSettings::fromBytes(stored.toByteArray());
    if (!record)
        return PanelSettings::defaults();
    // Changes just the copy handed out; the stored bytes stay as they were until save is called.
    PasswordVerifier::replacePlainPassword(*record);
    return *record;
}

bool PanelSettingsStore::save(const PanelSettings& settings) {
    PanelSettingsGroup group;
    group.setValue(kRecordValue, settings.toBytes());
    return group.commit();
}

int PanelSettingsStore::power(int selector) {
    PanelSettingsGroup group;
    // toInt also gives 0 for a value that is not a number.
    return group.value(powerValueName(selector), 0).toInt();
}

bool PanelSettingsStore::setPower(int selector, int choice) {
    PanelSettingsGroup group;
    group.setValue(powerValueName(selector), choice);
    return group.commit();
}

bool PanelSettingsStore::rs485Mode() {
    PanelSettingsGroup group;
    return group.value(kRs485Value, false).toBool();
}

bool PanelSettingsStore::setRs485Mode(bool on) {
    PanelSettingsGroup group;
    group.setValue(kRs485Value, on);
    return group.commit();
}

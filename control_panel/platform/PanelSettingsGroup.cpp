#include "platform/PanelSettingsGroup.h"

PanelSettingsGroup::PanelSettingsGroup() : store_(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift")) {
    store_.beginGroup(QStringLiteral("settings"));
}

// An uncommitted change is taken back too: QSettings would otherwise write it as this object goes.
PanelSettingsGroup::~PanelSettingsGroup() { takeBack(); }

QVariant PanelSettingsGroup::value(const QString& key, const QVariant& absent) const {
    return store_.value(key, absent);
}

void PanelSettingsGroup::setValue(const QString& key, const QVariant& value) {
    rememberBefore(key);
    store_.setValue(key, value);
}

void PanelSettingsGroup::remove(const QString& key) {
    rememberBefore(key);
    store_.remove(key);
}

bool PanelSettingsGroup::commit() {
    store_.sync();
    if (store_.status() != QSettings::NoError) {
        takeBack();
        return false;
    }
    before_.clear();
    return true;
}

void PanelSettingsGroup::rememberBefore(const QString& key) {
    if (!before_.contains(key))
        before_.insert(key, store_.contains(key) ? std::optional(store_.value(key)) : std::nullopt);
}

void PanelSettingsGroup::takeBack() {
    for (auto it = before_.cbegin(); it != before_.cend(); ++it) {
        if (it.value())
            store_.setValue(it.key(), *it.value());
        else
            store_.remove(it.key());
    }
    before_.clear();
}

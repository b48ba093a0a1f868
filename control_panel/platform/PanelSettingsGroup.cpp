#include "platform/PanelSettingsGroup.h"

#include "platform/PrivateFiles.h"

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

// The file holds the password's verifier: it is made the user's alone before QSettings writes it, which keeps
// the mode of the file it replaces. A file that cannot be made so is not written.
bool PanelSettingsGroup::commit() {
    bool written = PrivateFiles::prepareFile(store_.fileName());
    if (written) {
        store_.sync();
        written = store_.status() == QSettings::NoError;
    }
    if (!written) {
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

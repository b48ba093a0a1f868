#pragma once
// What the configurator's tests share: message boxes that record and answer, an emptied settings group,
// controls found by number.

#include "ConfiguratorStore.h"
#include "ControlName.h"
#include "IMessageBoxes.h"

#include <QWidget>

#include <vector>

struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

class RecordingBoxes : public IMessageBoxes {
public:
    QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons,
                                     QMessageBox::StandardButton answer) override {
        shown.push_back({caption, text, icon});
        return answer;
    }
    std::vector<ShownBox> shown;
};

inline void clearStore() {
    ConfiguratorStore store;
    store.remove(QString());
}

inline QStringList storedNames() {
    return ConfiguratorStore().childKeys();
}

template <typename Widget> Widget* control(const QWidget& window, int id) {
    return window.findChild<Widget*>(controlName(id));
}

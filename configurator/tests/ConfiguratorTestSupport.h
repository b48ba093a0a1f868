#pragma once
// What the configurator's tests share: message boxes that record and answer, an emptied settings group,
// controls found by number.

#include "ControlName.h"
#include "IMessageBoxes.h"
#include "QStringPrinter.h"
#include "files/IFileDialogs.h"
#include "settings/ConfiguratorStore.h"

#include <QWidget>

#include <ostream>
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

// File dialogs that give the paths a test sets (empty: cancelled) and record the proposed names.
class ScriptedFileDialogs : public IFileDialogs {
public:
    QString saveFileName(QWidget*, const QString& name) override {
        proposed.push_back(name);
        return savePath;
    }
    QString openFileName(QWidget*) override { return openPath; }
    QString savePath;
    QString openPath;
    std::vector<QString> proposed;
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

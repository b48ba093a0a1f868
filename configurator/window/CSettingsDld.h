#pragma once
// The communication settings dialog (dialog 136, "Настройки связи"): port, line settings, time-outs and
// device address, stored as the "com_" values on OK. The port list is the shared port scan.

#include "settings/LinkSettings.h"

#include <QDialog>

#include <functional>
#include <optional>

class IMessageBoxes;
class QComboBox;
class QGridLayout;
class QLineEdit;

class CSettingsDld : public QDialog {
    Q_OBJECT
public:
    CSettingsDld(IMessageBoxes& boxes, QWidget* owner);

    // The working copies as the controls hold them now.
    const LinkSettings& working() const { return working_; }
    // True while a device transfer holds the port: "Поиск…" is refused then.
    void setPortInUse(std::function<bool()> inUse) { portInUse_ = std::move(inUse); }

public slots:
    // Refuses with a warning when a list has no selection, a time-out is outside its range, or the address is
    // 0, or one of them is no number (such a box is marked while it holds it); otherwise stores the values
    // and closes as accepted.
    void accept() override;

private:
    void fillPorts();
    QComboBox* addList(int id, const QString& label, std::initializer_list<QString> entries, int position);
    QLineEdit* addNumber(int id, const QString& label, int value);
    bool complete() const;
    // Paints number box 0, 1 or 2 as a rejected entry while it holds no allowed value.
    void markNumber(int box);
    // "Поиск…": searches the chosen port at the list's speeds, the stored address and speed first; the
    // relay chosen in the search fills in speed and address.
    void search();
    void take(std::uint32_t baud, int address);

    IMessageBoxes& boxes_;
    LinkSettings working_;
    QComboBox* ports_ = nullptr;
    QList<QComboBox*> lists_;
    std::optional<int> numbers_[3];
    QLineEdit* numberBoxes_[3] = {};
    QGridLayout* grid_ = nullptr;
    QComboBox* speeds_ = nullptr;
    std::function<bool()> portInUse_;
};

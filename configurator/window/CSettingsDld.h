#pragma once
// The communication settings dialog (dialog 136, "Настройки связи"): port, line settings, time-outs and
// device address, stored as the "com_" values on OK. The port list is the shared port scan (USB adapters by
// their stable name with their description) and last "Сетевой порт…", whose gateway address is typed below
// the list and marked while it is not one. "Как в панели" fills in the link the panel has stored.

#include "PortScan.h"
#include "settings/LinkSettings.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class IMessageBoxes;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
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
    // Refuses with a warning when a list has no selection, a time-out is outside its range or no number, or
    // the address is no slave address, 1 to 247 in ASCII digits (such a box is marked while it holds it);
    // otherwise stores the values and closes as accepted.
    void accept() override;

private:
    void fillPorts();
    void addGatewayRows();
    // The working port from the list's entry and, for "Сетевой порт…", the gateway box; the line lists and
    // the note follow whether it is a network port.
    void takePort();
    bool networkChosen() const;
    bool gatewayRefused() const;
    QComboBox* addList(int id, const QString& label, std::initializer_list<QString> entries, int position);
    QLineEdit* addNumber(int id, const QString& label, int value);
    bool complete() const;
    // Paints number box 0, 1 or 2 as a rejected entry while it holds no allowed value.
    void markNumber(int box);
    // "Поиск…": searches the chosen port at the list's speeds, the stored address and speed first; the
    // relay chosen in the search fills in speed and address.
    void search();
    void take(std::uint32_t baud, int address);
    // "Как в панели": the panel's stored port, line settings, address and RS-485 mode into the controls.
    void takePanelLink();
    // The port list's entry of `port` (a gateway address: "Сетевой порт…", its box filled); -1 when absent.
    int portPosition(const QString& port);

    IMessageBoxes& boxes_;
    LinkSettings working_;
    QComboBox* ports_ = nullptr;
    std::vector<PortEntry> portEntries_; // the list's entries before "Сетевой порт…"
    QLineEdit* gateway_ = nullptr;
    QLabel* networkNote_ = nullptr;
    QCheckBox* rs485_ = nullptr;
    QList<QComboBox*> lists_;
    std::optional<int> numbers_[3];
    QLineEdit* numberBoxes_[3] = {};
    QGridLayout* grid_ = nullptr;
    QComboBox* speeds_ = nullptr;
    std::function<bool()> portInUse_;
};

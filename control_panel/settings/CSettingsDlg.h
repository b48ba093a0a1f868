#pragma once
// The settings window (dialog 129, "Настройки"): line settings, time-outs, poll interval, device address,
// window and start behaviour, interface style and colours, password protection. It edits the panel's one
// PanelSettings record and stores it whole with "Сохранить и выйти". A time-out outside the link's sane
// range, or an address box that holds no slave address (1 to 247), is marked, and "Сохранить и выйти" then
// stores nothing and stays, in that box. The port
// list offers USB adapters by their stable name with their description, the simulators' ports, and last
// "Сетевой порт…", whose gateway address is typed beside the list and marked the same way while it is not one.

#include "settings/AutostartEntry.h"
#include "widgets/CColorRect.h"
#include "settings/PanelSettings.h"
#include "ScanLink.h"
#include "PortScan.h"
#include "settings/SettingsWorkingCopy.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>
#include <utility>

class CXLed;
class IMessageBoxes;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // `settings` is the panel's one record, edited in place; the autostart entry is brought in line with it
    // after every successful store.
    CSettingsDlg(PanelSettings& settings, IMessageBoxes& boxes, AutostartEntry autostart,
                 QWidget* owner = nullptr);

    const SettingsWorkingCopy& working() const { return working_; }

    // "Поиск…": `link` makes the search's link to a port (unset: the button is disabled); while `portInUse`
    // holds (the panel is connected, or the journal is read out), the search is refused.
    using SearchLink = std::function<std::unique_ptr<ScanLink>(const QString& port)>;
    void setRelaySearch(SearchLink link, std::function<bool()> portInUse);

    // The picker behind the three colour buttons: the platform's colour dialog unless another is given.
    void setColorPicker(const CColorRect::Picker& picker);

    // The colours of style 0: button face for the background, window text for texts and values.
    static SettingsWorkingCopy::Colors systemColors();

signals:
    // Emitted as the window closes, however it closes, with the record's values: the owner keeps itself
    // above all windows or not, shows the speed label and puts the address back into its field.
    void topMostSettled(bool on);
    void lineSpeedSettled(int nSpeed);
    void deviceAddressSettled(int nDevAddress);

public slots:
    // Scans the ports again; the selected port stays selected while it is present.
    void refreshPorts();
    void done(int result) override;

protected:
    // Escape does nothing; Enter goes to the default button "Сохранить и выйти".
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGroupBox* buildLinkGroup();
    QGroupBox* buildSystemGroup();
    QGroupBox* buildPasswordAskGroup();
    QGroupBox* buildInterfaceGroup();
    QLayout* buildCommands();
    void addList(QGridLayout* grid, int id, const QString& label, const QStringList& entries,
                 int SettingsWorkingCopy::*position);
    QLineEdit* addNumberBox(QGridLayout* grid, int id, const QString& label, std::uint32_t largest,
                            const std::function<void(const QString&)>& take);
    QCheckBox* addCheckBox(int id, const QString& text, const std::function<void(bool)>& take);
    void addColorRow(QGridLayout* grid, int id, const QString& label,
                     std::uint32_t SettingsWorkingCopy::Colors::*color);

    void fillPorts(const QString& wanted);
    void selectPort(const QString& wanted);
    // The working port from the list's entry and, for "Сетевой порт…", the gateway box; the line lists and
    // the note follow whether it is a network port.
    void takePort();
    bool networkChosen() const;
    // Marks the gateway box while "Сетевой порт…" is chosen and its text is no gateway address; whether so.
    bool markRefusedGateway();
    // Marks the address box while it holds no slave address (1 to 247); whether so.
    bool markRefusedAddress();
    void loadFromRecord();
    void showPasswordState(bool on);
    void showStyle();
    void showColors();
    void chooseStyle(int style);
    void changePassword();
    void resetToDefaults();
    void saveAndExit();
    // Searches the chosen port at both speeds, the stored address and speed first; the relay chosen fills in
    // speed and address.
    void search();
    // Marks each time-out box whose value the link would refuse; the first such box, if any.
    QLineEdit* markRefusedTimeOuts();

    PanelSettings& settings_;
    IMessageBoxes& boxes_;
    const AutostartEntry autostart_;
    SettingsWorkingCopy working_;

    QComboBox* ports_ = nullptr;
    std::vector<PortEntry> portEntries_; // the list's entries before "Сетевой порт…"
    QLineEdit* gateway_ = nullptr;
    QLabel* networkNote_ = nullptr;
    QCheckBox* rs485_ = nullptr;
    QList<std::pair<QComboBox*, int SettingsWorkingCopy::*>> lists_;
    QLineEdit* address_ = nullptr;
    QPushButton* search_ = nullptr;
    SearchLink searchLink_;
    std::function<bool()> portInUse_;
    QLineEdit* timeWrite_ = nullptr;
    QLineEdit* timeRead_ = nullptr;
    QLineEdit* pollInterval_ = nullptr;
    QCheckBox* topMost_ = nullptr;
    QCheckBox* autostartBox_ = nullptr;
    QCheckBox* autoConnect_ = nullptr;
    QCheckBox* password_ = nullptr;
    CXLed* passwordIcon_ = nullptr;
    QList<QWidget*> passwordControls_;
    QList<std::pair<QCheckBox*, std::uint32_t>> askBoxes_; // each with its bit of nAskPassword
    QRadioButton* styleOrdinary_ = nullptr;
    QRadioButton* styleGraphic_ = nullptr;
    QList<QPushButton*> colorButtons_;
    QList<CColorRect*> swatches_;
};

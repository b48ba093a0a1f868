/*
 * Builds the dialog that edits the link settings and stores them only when OK finds the input
 * complete. The constructor loads a working copy and ties the controls to it: the port and the
 * list positions go into the copy at each change, while the three numbers wait in numbers_ as
 * parsed text. accept() asks complete(), moves the numbers into the copy, stores it and closes;
 * after a cancel the copy is dropped with the dialog.
 */
#include "CSettingsDld.h"

#include "CSplashDlg.h"
#include "ConfiguratorStrings.h"
#include "ControlName.h"
#include "IMessageBoxes.h"
#include "LogCategories.h"
#include "PortScan.h"
#include "SettingsDldControls.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace {

// " 50 " gives 50; an empty text, a lone minus or a number beyond int gives nullopt, so a
// half-typed box does not keep its last good number.
std::optional<int> parsed(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

CSettingsDld::CSettingsDld(IMessageBoxes& boxes, QWidget* owner)
    : QDialog(owner), boxes_(boxes), working_(LinkSettings::load()) {
    setWindowTitle(ConfiguratorText::linkSettings);
    grid_ = new QGridLayout;

    ports_ = addList(SettingsDldControl::port, ConfiguratorText::portLabel, {}, -1);
    // Has to run before the connection below: the first item added to an empty combo box becomes
    // current, and the handler would overwrite the stored port before fillPorts() looks it up.
    fillPorts();
    connect(ports_, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { working_.port = name; });

    using namespace ConfiguratorText;
    // Stores the position in the list, not the value shown: choosing "9600" sets speed to 2. The
    // member pointer is captured by value because the handler outlives this constructor.
    const auto bind = [this](QComboBox* list, int LinkSettings::*field) {
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, field](int index) { working_.*field = index; });
    };
    bind(addList(SettingsDldControl::speed, speedLabel, {speeds[0], speeds[1], speeds[2], speeds[3]},
                 working_.speed),
         &LinkSettings::speed);
    bind(addList(SettingsDldControl::dataBits, dataBitsLabel, {dataBits[0]}, working_.dataBits),
         &LinkSettings::dataBits);
    bind(addList(SettingsDldControl::parity, parityLabel, {parities[0], parities[1], parities[2]},
                 working_.parity),
         &LinkSettings::parity);
    bind(addList(SettingsDldControl::stopBits, stopBitsLabel, {stopBits[0], stopBits[1], stopBits[2]},
                 working_.stopBits),
         &LinkSettings::stopBits);

    // The three arrays and numbers_ share one order, which accept() relies on: 0 is the write
    // timeout, 1 the read timeout, 2 the address.
    const int values[] = {working_.writeTimeout, working_.readTimeout, working_.address};
    const int ids[] = {SettingsDldControl::writeTimeout, SettingsDldControl::readTimeout,
                       SettingsDldControl::address};
    const QString labels[] = {writeTimeoutLabel, readTimeoutLabel, addressLabel};
    for (int i = 0; i < 3; ++i) {
        // Set by hand, since the box gets its first text before textChanged is connected;
        // otherwise an untouched box would count as missing and OK would be refused.
        numbers_[i] = values[i];
        QLineEdit* box = addNumber(ids[i], labels[i], values[i]);
        connect(box, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { numbers_[i] = parsed(text); });
    }

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(settingsOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName(controlName(SettingsDldControl::ok));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(settingsCancel, QDialogButtonBox::RejectRole);
    cancel->setObjectName(controlName(SettingsDldControl::cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsDld::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSettingsDld::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CSettingsDld::fillPorts() {
    CSplashDlg splash(this);
    splash.showText(ConfiguratorText::scanningPorts);
    for (const std::string& port : PortScan::presentPorts()) {
        ports_->addItem(QString::fromStdString(port));
        splash.showText(ConfiguratorText::scanningPorts + QString::fromStdString(port));
    }
    // The default "COM1" names no port here: a stored port that is not present selects the first one found.
    const int stored = ports_->findText(working_.port, Qt::MatchFixedString);
    // The search ignores case. With no port at all the list stays at -1, and complete() then
    // refuses OK.
    ports_->setCurrentIndex(stored >= 0 ? stored : (ports_->count() > 0 ? 0 : -1));
    // Copied by hand because the change handler is not connected yet.
    working_.port = ports_->currentText();
    qCDebug(lcConfigurator) << "ports found:" << ports_->count() << "chosen:" << working_.port;
}

QComboBox* CSettingsDld::addList(int id, const QString& label, std::initializer_list<QString> entries,
                                 int position) {
    auto* list = new QComboBox;
    list->setObjectName(controlName(id));
    for (const QString& entry : entries)
        list->addItem(entry);
    // A stored position outside the list selects nothing instead of some other entry, so the user
    // has to choose before OK is taken. Data bits has one entry: 0 selects it, 1 leaves the list
    // blank.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
    // Read once for both cells: adding the label already raises the count, and a second call would
    // put the list one row lower.
    const int row = grid_->rowCount();
    grid_->addWidget(new QLabel(label), row, 0);
    grid_->addWidget(list, row, 1);
    // complete() checks the lists gathered here, so a list made without addList() would escape it.
    lists_.append(list);
    return list;
}

QLineEdit* CSettingsDld::addNumber(int id, const QString& label, int value) {
    auto* box = new QLineEdit(QString::number(value));
    box->setObjectName(controlName(id));
    // Keeps letters out but lets unfinished texts such as "-" stand, which is why the text still
    // goes through parsed(). The box owns the validator.
    box->setValidator(new QIntValidator(INT_MIN, INT_MAX, box));
    const int row = grid_->rowCount();
    grid_->addWidget(new QLabel(label), row, 0);
    grid_->addWidget(box, row, 1);
    return box;
}

bool CSettingsDld::complete() const {
    for (const QComboBox* list : lists_)
        if (list->currentIndex() < 0)
            return false;
    for (const auto& number : numbers_)
        if (!number || *number == 0)
            return false;
    return true;
}

// A refusal returns without QDialog::accept(), so the dialog stays open with what was typed.
void CSettingsDld::accept() {
    if (!complete()) {
        boxes_.tell(ConfiguratorText::programCaption, ConfiguratorText::settingsRefused,
                    QMessageBox::Warning);
        return;
    }
    // complete() has just shown that the three optionals hold values; these reads depend on that
    // check coming first.
    working_.writeTimeout = *numbers_[0];
    working_.readTimeout = *numbers_[1];
    working_.address = *numbers_[2];
    // Stored before the dialog closes, because the main window reloads the settings from the store
    // as soon as exec() returns Accepted.
    working_.store();
    QDialog::accept();
}

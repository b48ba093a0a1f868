/*
 * Lets the user edit a working copy of the link settings and writes it back only when accept finds
 * everything complete. The constructor loads the copy, builds the controls from it and connects
 * them. Lists and the RS-485 box then write straight into the copy, while the three number boxes
 * go through numbers_ and reach it in accept. takePort derives the port from the port list and the
 * gateway box and enables what fits that kind of port. The relay search and the panel's link put
 * their results into the same controls, so the same signals carry them on.
 */
#include "window/CSettingsDld.h"

#include "ControlName.h"
#include "GatewayAddress.h"
#include "IMessageBoxes.h"
#include "LogCategories.h"
#include "PortScan.h"
#include "RelaySearchDialog.h"
#include "ScanStrings.h"
#include "SlaveAddress.h"
#include "TarveskScanLink.h"
#include "resources/ConfiguratorStrings.h"
#include "settings/DeviceLibraryFolder.h"
#include "settings/PanelLinkSettings.h"
#include "table/ParameterModel.h"
#include "window/CSplashDlg.h"
#include "window/SettingsDldControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>
#include <climits>

namespace {

// Surrounding blanks are dropped first, so " 500 " gives 500. Empty text, a lone minus sign or a
// number beyond int gives nothing, which numberAllowed refuses.
std::optional<int> parsed(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Index of the address in numbers_ and numberBoxes_. The indices below it are the time-outs: 0 for
// writing, 1 for reading.
constexpr int kAddressBox = 2;

// Boxes 1031 and 1032 take time-outs in their range, box 1033 a slave address.
bool numberAllowed(int box, const std::optional<int>& number) {
    if (!number)
        return false;
    return box < kAddressBox ? LinkSettings::timeoutAllowed(*number) : SlaveAddress::valid(*number);
}

} // namespace

CSettingsDld::CSettingsDld(IMessageBoxes& boxes, QWidget* owner)
    : QDialog(owner), boxes_(boxes), working_(LinkSettings::load()) {
    setWindowTitle(ConfiguratorText::linkSettings);
    grid_ = new QGridLayout;

    ports_ = addList(SettingsDldControl::port, ConfiguratorText::portLabel, {}, -1);
    addGatewayRows();
    // Filled only after the gateway box exists, because portPosition may have to put a stored
    // gateway address into it.
    fillPorts();

    using namespace ConfiguratorText;
    // Connected after addList has set the starting entry, so building a list writes nothing back:
    // a stored position outside the entries shows as no selection, and the field keeps its value
    // until an entry is chosen.
    const auto bind = [this](QComboBox* list, int LinkSettings::*field) {
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, field](int index) { working_.*field = index; });
    };
    speeds_ = addList(SettingsDldControl::speed, speedLabel, {speeds[0], speeds[1], speeds[2], speeds[3]},
                      working_.speed);
    bind(speeds_, &LinkSettings::speed);
    bind(addList(SettingsDldControl::dataBits, dataBitsLabel, {dataBits[0]}, working_.dataBits),
         &LinkSettings::dataBits);
    bind(addList(SettingsDldControl::parity, parityLabel, {parities[0], parities[1], parities[2]},
                 working_.parity),
         &LinkSettings::parity);
    bind(addList(SettingsDldControl::stopBits, stopBitsLabel, {stopBits[0], stopBits[1], stopBits[2]},
                 working_.stopBits),
         &LinkSettings::stopBits);

    // The order of these three arrays fixes the box numbers that numberAllowed, markNumber and
    // accept rely on.
    const int values[] = {working_.writeTimeout, working_.readTimeout, working_.address};
    const int ids[] = {SettingsDldControl::writeTimeout, SettingsDldControl::readTimeout,
                       SettingsDldControl::address};
    const QString labels[] = {writeTimeoutLabel, readTimeoutLabel, addressLabel};
    for (int i = 0; i < 3; ++i) {
        // Set by hand, since textChanged is connected only further down and the first text raises
        // no signal here.
        numbers_[i] = values[i];
        numberBoxes_[i] = addNumber(ids[i], labels[i], values[i]);
        markNumber(i);
        connect(numberBoxes_[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            numbers_[i] = i == kAddressBox ? SlaveAddress::parse(text.toStdU16String()) : parsed(text);
            markNumber(i);
        });
    }

    rs485_ = new QCheckBox(rs485Mode);
    rs485_->setObjectName(controlName(SettingsDldControl::rs485Mode));
    rs485_->setChecked(working_.rs485);
    connect(rs485_, &QCheckBox::toggled, this, [this](bool on) { working_.rs485 = on; });
    grid_->addWidget(rs485_, grid_->rowCount(), 0, 1, 2);

    auto* find = new QPushButton(ScanText::searchButton);
    find->setObjectName(controlName(SettingsDldControl::search));
    find->setAutoDefault(false); // Enter is "OK", never a search
    connect(find, &QPushButton::clicked, this, &CSettingsDld::search);
    auto* asPanel = new QPushButton(ConfiguratorText::asPanel);
    asPanel->setObjectName(controlName(SettingsDldControl::asPanel));
    asPanel->setAutoDefault(false);
    // Decided once while the dialog is built; takePanelLink asks again when the button is pressed.
    const bool panelStored = PanelLinkSettings::applied(working_).has_value();
    asPanel->setEnabled(panelStored);
    if (!panelStored)
        asPanel->setToolTip(ConfiguratorText::panelStoredNothing);
    connect(asPanel, &QPushButton::clicked, this, &CSettingsDld::takePanelLink);
    const int commandRow = grid_->rowCount();
    grid_->addWidget(asPanel, commandRow, 0);
    grid_->addWidget(find, commandRow, 1);

    // Called once by hand because the list and the gateway box got their first contents before
    // their signals were connected. From here on working_.port is the selected entry, no longer
    // the name as stored.
    takePort();
    connect(ports_, &QComboBox::currentIndexChanged, this, &CSettingsDld::takePort);
    connect(gateway_, &QLineEdit::textChanged, this, &CSettingsDld::takePort);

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
    // The dialog keeps to its size hint, so it grows and shrinks as takePort shows or hides the
    // network note.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CSettingsDld::fillPorts() {
    CSplashDlg splash(this);
    splash.showText(ConfiguratorText::scanningPorts);
    portEntries_ = PortScan::presentEntries();
    for (const PortEntry& entry : portEntries_) {
        // The label is only for display; the entry's data holds the name that takePort stores and
        // portPosition searches for.
        ports_->addItem(QString::fromStdString(PortScan::label(entry)), QString::fromStdString(entry.name));
        ports_->setItemData(ports_->count() - 1, QString::fromStdString(entry.name), Qt::ToolTipRole);
        splash.showText(ConfiguratorText::scanningPorts + QString::fromStdString(entry.name));
    }
    // Must be the last entry: networkChosen and portPosition find it by its place behind the
    // scanned ports.
    ports_->addItem(ConfiguratorText::networkPort);
    // The default "COM1" names no port here: a stored port that is not present selects the first one found.
    // A device stored by its old bare name selects its stable name; a gateway address "Сетевой порт…".
    const int stored = portPosition(working_.port);
    // Adding to an empty list selects entry 0 by itself, so "none" has to be set explicitly. With
    // two ports found and the stored one gone, the count is 3 and entry 0 is taken; with no port
    // found, the count is 1 and nothing is selected, so OK is refused until the user chooses.
    ports_->setCurrentIndex(stored >= 0 ? stored : ports_->count() > 1 ? 0 : -1);
    qCDebug(lcConfigurator) << "ports found:" << portEntries_.size() << "chosen:" << ports_->currentData();
}

// Not a pure lookup: for a gateway address it also fills the gateway box. It needs the complete
// port list, as it returns the last entry for such an address.
int CSettingsDld::portPosition(const QString& port) {
    if (GatewayAddress::looksLikeGateway(port.toStdU16String())) {
        gateway_->setText(port);
        return ports_->count() - 1;
    }
    // The fixed-string match ignores case, so a name stored in other letter case still finds its
    // entry.
    return ports_->findData(QString::fromStdString(PortScan::stableName(port.toStdString(), portEntries_)),
                            Qt::UserRole, Qt::MatchFixedString);
}

void CSettingsDld::addGatewayRows() {
    gateway_ = new QLineEdit;
    gateway_->setObjectName(controlName(SettingsDldControl::gatewayAddress));
    gateway_->setPlaceholderText(ConfiguratorText::gatewayHint);
    gateway_->setAutoFillBackground(true);
    networkNote_ = new QLabel(ConfiguratorText::networkNote);
    networkNote_->setObjectName(controlName(SettingsDldControl::networkNote));
    networkNote_->setWordWrap(true);
    const int row = grid_->rowCount();
    grid_->addWidget(gateway_, row, 1);
    grid_->addWidget(networkNote_, row + 1, 0, 1, 2);
}

// Runs on every change of the port list and of the gateway text. Disabled lists keep their
// selection, so the line settings are there again when the user goes back to a serial port.
void CSettingsDld::takePort() {
    const bool network = networkChosen();
    working_.port = network ? gateway_->text().trimmed() : ports_->currentData().toString();
    gateway_->setEnabled(network);
    networkNote_->setVisible(network);
    // The port list itself stays enabled, or there would be no way back from the network entry.
    for (QComboBox* list : lists_)
        if (list != ports_)
            list->setEnabled(!network);
    rs485_->setEnabled(!network);
    QPalette colours = gateway_->palette();
    // gatewayRefused parses working_.port, so the port has to be assigned above before the colour
    // is chosen.
    colours.setColor(QPalette::Base, gatewayRefused() ? ParameterModel::kOutsideLimitsBackground
                                                      : palette().color(QPalette::Base));
    gateway_->setPalette(colours);
}

// With two scanned ports the entries are 0 and 1 and the network entry is 2. Without a selection
// the index is -1, which equals no size.
bool CSettingsDld::networkChosen() const {
    return ports_->currentIndex() == static_cast<int>(portEntries_.size());
}

bool CSettingsDld::gatewayRefused() const {
    return networkChosen() && !GatewayAddress::parse(working_.port.toStdU16String());
}

QComboBox* CSettingsDld::addList(int id, const QString& label, std::initializer_list<QString> entries,
                                 int position) {
    auto* list = new QComboBox;
    list->setObjectName(controlName(id));
    for (const QString& entry : entries)
        list->addItem(entry);
    // A position outside the entries leaves the list without a selection, which complete refuses.
    // The port list passes -1 because it is still empty here.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
    const int row = grid_->rowCount();
    grid_->addWidget(new QLabel(label), row, 0);
    grid_->addWidget(list, row, 1);
    // Membership in lists_ is what makes complete check the list and takePort switch it.
    lists_.append(list);
    return list;
}

QLineEdit* CSettingsDld::addNumber(int id, const QString& label, int value) {
    auto* box = new QLineEdit(QString::number(value));
    box->setObjectName(controlName(id));
    // Keeps out letters but not values outside the allowed range: those can be typed, and
    // markNumber paints the box. The validator belongs to the box and is deleted with it.
    auto* digits = new QIntValidator(INT_MIN, INT_MAX, box);
    digits->setLocale(QLocale::c()); // no group separators of the desktop's language: what toInt reads
    box->setValidator(digits);
    box->setAutoFillBackground(true);
    const int row = grid_->rowCount();
    grid_->addWidget(new QLabel(label), row, 0);
    grid_->addWidget(box, row, 1);
    return box;
}

bool CSettingsDld::complete() const {
    for (const QComboBox* list : lists_)
        if (list->currentIndex() < 0)
            return false;
    if (gatewayRefused())
        return false;
    for (int i = 0; i < 3; ++i)
        if (!numberAllowed(i, numbers_[i]))
            return false;
    return true;
}

// Judges numbers_, not the text, so the number must be updated before this call. The dialog's own
// palette supplies the normal colour again once the value is allowed.
void CSettingsDld::markNumber(int box) {
    QPalette colours = numberBoxes_[box]->palette();
    colours.setColor(QPalette::Base, numberAllowed(box, numbers_[box]) ? palette().color(QPalette::Base)
                                                                        : ParameterModel::kOutsideLimitsBackground);
    numberBoxes_[box]->setPalette(colours);
}

void CSettingsDld::search() {
    // Without a function set by the owner the port counts as free.
    if (portInUse_ && portInUse_()) {
        boxes_.tell(ConfiguratorText::programCaption, ScanText::searchPortBusy, QMessageBox::Warning);
        return;
    }
    const std::vector<std::uint32_t> order = ScanPlan::relaySpeeds(); // the list's speeds, the common first
    // The step to try first, given only when the speed position lies in the table and the address
    // box holds a number. The address comes from numbers_, because working_.address changes only
    // on OK.
    std::optional<ScanPlan::Step> stored;
    if (working_.speed >= 0 && working_.speed < static_cast<int>(std::size(LinkSettings::kListSpeeds)) &&
        numbers_[kAddressBox])
        stored = ScanPlan::Step{LinkSettings::kListSpeeds[working_.speed], *numbers_[kAddressBox]};
    const int budget = LinkSettings::timeoutAllowed(working_.readTimeout) ? working_.readTimeout
                                                                           : LinkSettings::kDefaultTimeout;
    // Loaded at the first search and kept until the program ends; later searches use the same
    // catalogue.
    static const RelayCatalog catalog = RelayCatalog::load(deviceLibraryFolder());
    const QString port = working_.libraryPortName();
    RelaySearchDialog dialog(std::make_unique<TarveskScanLink>(port.toStdU16String()), catalog,
                             ScanPlan::make(ScanPlan::speedsFor(port.toStdString(), order), SlaveAddress::kLowest,
                                            SlaveAddress::kHighest, stored),
                             std::chrono::milliseconds(budget), this);
    if (dialog.exec() == QDialog::Accepted && dialog.chosen())
        take(dialog.chosen()->baud, dialog.chosen()->address);
}

// A speed that is not in the list leaves the speed selection alone. The address goes in as text,
// so textChanged updates its number and its mark.
void CSettingsDld::take(std::uint32_t baud, int address) {
    if (const std::optional<int> position = LinkSettings::speedPosition(baud))
        speeds_->setCurrentIndex(*position);
    numberBoxes_[kAddressBox]->setText(QString::number(address));
}

// Only the controls change: the configurator's own store is written by "OK" alone.
void CSettingsDld::takePanelLink() {
    const std::optional<LinkSettings> panel = PanelLinkSettings::applied(working_);
    if (!panel)
        return;
    const int position = portPosition(panel->port);
    // portPosition has filled the gateway box by now, so takePort reads the right address. A port
    // that is not present gives -1, which clears the selection and makes OK refuse until one is
    // chosen.
    ports_->setCurrentIndex(position);
    const std::pair<int, int> positions[] = {{SettingsDldControl::speed, panel->speed},
                                             {SettingsDldControl::parity, panel->parity},
                                             {SettingsDldControl::stopBits, panel->stopBits}};
    for (const auto& [id, at] : positions)
        findChild<QComboBox*>(controlName(id))->setCurrentIndex(at);
    numberBoxes_[kAddressBox]->setText(QString::number(panel->address));
    rs485_->setChecked(panel->rs485);
    // The warning comes last, so the other values are already in the controls when it appears.
    if (position < 0)
        boxes_.tell(ConfiguratorText::programCaption, ConfiguratorText::panelPortMissing.arg(panel->port),
                    QMessageBox::Warning);
}

// Returning without the base call keeps the dialog open, with the user's input untouched, after a
// refusal.
void CSettingsDld::accept() {
    if (!complete()) {
        boxes_.tell(ConfiguratorText::programCaption, ConfiguratorText::settingsRefused,
                    QMessageBox::Warning);
        return;
    }
    // complete has made sure that all three numbers hold a value. The other fields already follow
    // their controls.
    working_.writeTimeout = *numbers_[0];
    working_.readTimeout = *numbers_[1];
    working_.address = *numbers_[kAddressBox];
    working_.store();
    QDialog::accept();
}

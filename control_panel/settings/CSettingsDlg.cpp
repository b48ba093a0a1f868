/*
 * Builds and runs the settings window over two layers of state: settings_, the record, and
 * working_, the copy that the controls edit. Control handlers write changes into working_,
 * loadFromRecord() moves the record into the controls and working_, and saveAndExit() checks
 * working_, stores it into settings_ and saves that. The RS-485 box is an exception, read from and
 * saved to the store on its own. A reset and a new password go to settings_ without passing
 * through working_. Port choices run through takePort() and colour changes through showColors(),
 * and done() reports the record's values when the window ends.
 */
#include "settings/CSettingsDlg.h"

#include "settings/CPasswordDlg.h"
#include "widgets/CXLed.h"
#include "widgets/DisabledText.h"
#include "ControlName.h"
#include "IMessageBoxes.h"
#include "settings/PanelSettingsStore.h"
#include "resources/PanelStrings.h"
#include "settings/PasswordGuard.h"
#include "settings/PasswordVerifier.h"
#include "GatewayAddress.h"
#include "PortScan.h"
#include "RelaySearchDialog.h"
#include "ScanStrings.h"
#include "settings/SettingsDlgControls.h"
#include "SlaveAddress.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValidator>

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <tuple>

namespace Control = SettingsDlgControl;

namespace {

// The icons: the password state (lit and dark), the link, the system, the interface.
constexpr int kPasswordOnIcon = 145;
constexpr int kPasswordOffIcon = 146;
constexpr int kLinkIcon = 147;
constexpr int kSystemIcon = 148;
constexpr int kInterfaceIcon = 149;

// Stands in for the password in its box: the verifier never goes into a window.
const QString kPasswordFiller(12, u'*');

constexpr std::uint32_t kLargestTime = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kSearchBudget = 50; // ms, while the read time-out box is empty
constexpr QColor kRefusedColor{247, 172, 181};

// The number boxes take digits only, up to the largest value of their field.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(std::uint32_t largest, QObject* parent) : QValidator(parent), largest_(largest) {}
    // There is no Intermediate answer, so an edit that numberBoxAccepts() turns down is dropped at
    // once and the box keeps its previous text.
    State validate(QString& input, int&) const override {
        return SettingsWorkingCopy::numberBoxAccepts(input, largest_) ? Acceptable : Invalid;
    }

private:
    std::uint32_t largest_;
};

CXLed* icon(int id, int iconId, int size) {
    auto* led = numbered(new CXLed, id);
    led->SetIcons(iconId, size, size);
    return led;
}

// A value that is not set shows as an empty box; timeValue() goes the other way, from the text of
// a box to an optional number up to 4294967295.
QString numberText(std::optional<std::uint32_t> value) {
    return value ? QString::number(*value) : QString();
}

std::optional<std::uint32_t> timeValue(const QString& text) {
    return SettingsWorkingCopy::numberBoxValue(text, kLargestTime);
}

// A box whose value "Сохранить и выйти" would refuse shows it in the refused colour; `normal` otherwise.
void paintRefused(QWidget* box, bool refused, const QColor& normal) {
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, refused ? kRefusedColor : normal);
    box->setPalette(colours);
}

} // namespace

CSettingsDlg::CSettingsDlg(PanelSettings& settings, IMessageBoxes& boxes, AutostartEntry autostart,
                           QWidget* owner)
    : QDialog(owner), settings_(settings), boxes_(boxes), autostart_(std::move(autostart)) {
    setWindowTitle(PanelText::settingsCaption);
    setAutoFillBackground(true);

    auto* left = new QVBoxLayout;
    left->addWidget(buildLinkGroup());
    left->addWidget(buildInterfaceGroup());
    left->addStretch(1);
    auto* groups = new QHBoxLayout;
    groups->addLayout(left);
    groups->addWidget(buildSystemGroup(), 0, Qt::AlignTop);

    // Widgets and layouts are made without a parent and become the dialog's, to be deleted with
    // it, once they are joined to this top layout.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buildCommands());
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The port list and portEntries_ must be filled first, because loadFromRecord() looks up the
    // stored port in them through selectPort(). Both run after the build functions, since
    // takePort() touches the gateway box, the lists and the RS-485 box without testing for null.
    fillPorts(PanelSettings::text(settings_.wComPort));
    loadFromRecord();
}

QGroupBox* CSettingsDlg::buildLinkGroup() {
    auto* group = new QGroupBox(PanelText::settingsLinkGroup);
    auto* grid = new QGridLayout;
    auto* row = new QHBoxLayout(group);
    row->addWidget(icon(Control::linkIcon, kLinkIcon, 48), 0, Qt::AlignTop);
    row->addLayout(grid, 1);

    // Simulator links are full paths: the list grows to show the longest entry.
    ports_ = numbered(new QComboBox, Control::port);
    ports_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(ports_, &QComboBox::currentIndexChanged, this, &CSettingsDlg::takePort);
    auto* refresh = new QPushButton(PanelText::settingsRefreshPorts);
    connect(refresh, &QPushButton::clicked, this, &CSettingsDlg::refreshPorts);
    gateway_ = numbered(new QLineEdit, Control::gatewayAddress);
    gateway_->setPlaceholderText(PanelText::settingsGatewayHint);
    connect(gateway_, &QLineEdit::textChanged, this, &CSettingsDlg::takePort);
    networkNote_ = numbered(new QLabel(PanelText::settingsNetworkNote), Control::networkNote);
    networkNote_->setWordWrap(true);
    grid->addWidget(new QLabel(PanelText::settingsPortLabel), 0, 0);
    grid->addWidget(ports_, 0, 1);
    grid->addWidget(refresh, 0, 2);
    grid->addWidget(gateway_, 1, 1, 1, 2);
    grid->addWidget(networkNote_, 2, 0, 1, 3);

    using namespace PanelText;
    addList(grid, Control::speed, settingsSpeedLabel, QStringList({settingsSpeeds[0], settingsSpeeds[1]}),
            &SettingsWorkingCopy::speed);
    addList(grid, Control::dataBits, settingsDataBitsLabel, QStringList({settingsDataBits[0]}),
            &SettingsWorkingCopy::dataBits);
    addList(grid, Control::parity, settingsParityLabel,
            QStringList({settingsParities[0], settingsParities[1], settingsParities[2]}),
            &SettingsWorkingCopy::parity);
    addList(grid, Control::stopBits, settingsStopBitsLabel,
            QStringList({settingsStopBits[0], settingsStopBits[1]}), &SettingsWorkingCopy::stopBits);

    // Any digits go in, so that a mistyped address shows as typed, marked, and is never cut to another one.
    address_ = addNumberBox(grid, Control::deviceAddress, settingsAddressLabel, kLargestTime, [this](const QString& text) {
        // The parsed value is set before the box is marked, because markRefusedAddress() judges
        // working_ and not the text.
        working_.devAddress = SettingsWorkingCopy::addressBoxValue(text);
        markRefusedAddress();
    });
    search_ = numbered(new QPushButton(ScanText::searchButton), Control::search);
    search_->setEnabled(false);
    connect(search_, &QPushButton::clicked, this, &CSettingsDlg::search);
    grid->addWidget(search_, grid->rowCount() - 1, 2);
    timeWrite_ = addNumberBox(grid, Control::timeWrite, settingsTimeWriteLabel, kLargestTime, [this](const QString& text) {
        working_.timeWrite = timeValue(text);
        markRefusedTimeOuts();
    });
    timeRead_ = addNumberBox(grid, Control::timeRead, settingsTimeReadLabel, kLargestTime, [this](const QString& text) {
        working_.timeRead = timeValue(text);
        markRefusedTimeOuts();
    });
    pollInterval_ = addNumberBox(grid, Control::pollInterval, settingsPollIntervalLabel, kLargestTime,
                                 [this](const QString& text) { working_.pollInterval = timeValue(text); });
    rs485_ = numbered(new QCheckBox(settingsRs485), Control::rs485Mode);
    // This mode is not part of settings_: it is read from the store here and written back by
    // saveAndExit(), so loadFromRecord() does not touch it.
    rs485_->setChecked(PanelSettingsStore::rs485Mode());
    grid->addWidget(rs485_, grid->rowCount(), 0, 1, 3);
    return group;
}

void CSettingsDlg::addList(QGridLayout* grid, int id, const QString& label, const QStringList& texts,
                           int SettingsWorkingCopy::*position) {
    auto* list = numbered(new QComboBox, id);
    list->addItems(texts);
    connect(list, &QComboBox::currentIndexChanged, this, [this, position](int index) {
        // Index -1 means that nothing is selected, as after a stored position beyond the list's
        // entries, and is not a position to store.
        if (index >= 0)
            working_.*position = index;
    });
    // rowCount() is read before the widgets go in, so it names the first unused row; in the link
    // group, where rows 0 to 2 are taken, the first list lands in row 3.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(list, row, 1, 1, 2);
    lists_.append({list, position});
}

QLineEdit* CSettingsDlg::addNumberBox(QGridLayout* grid, int id, const QString& label, std::uint32_t largest,
                                      const std::function<void(const QString&)>& take) {
    auto* box = numbered(new QLineEdit, id);
    box->setValidator(new DigitsValidator(largest, box));
    box->setAlignment(Qt::AlignCenter);
    connect(box, &QLineEdit::textChanged, this, take);
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(box, row, 1, 1, 2);
    return box;
}

QCheckBox* CSettingsDlg::addCheckBox(int id, const QString& text, const std::function<void(bool)>& take) {
    auto* box = numbered(new QCheckBox(text), id);
    connect(box, &QCheckBox::toggled, this, take);
    return box;
}

QGroupBox* CSettingsDlg::buildSystemGroup() {
    using namespace PanelText;
    topMost_ = addCheckBox(Control::topMost, settingsTopMost, [this](bool on) { working_.topMost = on; });
    autostartBox_ =
        addCheckBox(Control::autostart, settingsAutostart, [this](bool on) { working_.autostart = on; });
    autoConnect_ = addCheckBox(Control::autoConnect, settingsAutoConnect,
                               [this](bool on) { working_.autoConnect = on; });
    password_ = addCheckBox(Control::password, settingsSetPassword, [this](bool on) {
        working_.password = on;
        showPasswordState(on);
    });

    auto* filler = numbered(new QLineEdit(kPasswordFiller), Control::passwordFiller);
    filler->setReadOnly(true);
    CPasswordDlg::maskWithStars(filler);
    auto* change = numbered(new QPushButton(settingsChange), Control::changePassword);
    connect(change, &QPushButton::clicked, this, &CSettingsDlg::changePassword);

    passwordIcon_ = numbered(new CXLed, Control::passwordIcon);
    passwordIcon_->SetIcons(kPasswordOnIcon, 48, 48, kPasswordOffIcon, 48, 48);

    auto* options = new QVBoxLayout;
    options->addWidget(topMost_);
    options->addWidget(autostartBox_);
    options->addWidget(autoConnect_);
    auto* top = new QHBoxLayout;
    top->addWidget(icon(Control::systemIcon, kSystemIcon, 32), 0, Qt::AlignTop);
    top->addLayout(options, 1);

    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(filler, 1);
    passwordRow->addWidget(change);
    auto* passwordColumn = new QVBoxLayout;
    passwordColumn->addWidget(password_);
    passwordColumn->addLayout(passwordRow);
    auto* security = new QHBoxLayout;
    security->addWidget(passwordIcon_, 0, Qt::AlignTop);
    security->addLayout(passwordColumn, 1);

    auto* group = new QGroupBox(settingsSystemGroup);
    auto* column = new QVBoxLayout(group);
    column->addLayout(top);
    column->addSpacing(8);
    column->addWidget(new QLabel(settingsSecurityLabel));
    column->addLayout(security);
    column->addWidget(buildPasswordAskGroup());
    // The ask boxes exist only after buildPasswordAskGroup() has run, so this collection must
    // follow that call. showPasswordState() enables and disables the collected controls together.
    passwordControls_ = {filler, change};
    for (const auto& [box, bit] : askBoxes_)
        passwordControls_.append(box);
    return group;
}

QGroupBox* CSettingsDlg::buildPasswordAskGroup() {
    using namespace PanelText;
    const std::tuple<int, const QString&, std::uint32_t> places[] = {
        {Control::askAtStart, settingsAskAtStart, askBit(PasswordPlace::ProgramStart)},
        {Control::askAtSettings, settingsAskAtSettings, askBit(PasswordPlace::SettingsWindow)},
        {Control::askAtParameters, settingsAskAtParameters, askBit(PasswordPlace::DeviceParameters)},
        {Control::askAtConnect, settingsAskAtConnect, askBit(PasswordPlace::Connect)},
        {Control::askAtArchive, settingsAskAtArchive, askBit(PasswordPlace::Archive)},
    };
    auto* group = new QGroupBox(settingsAskGroup);
    auto* column = new QVBoxLayout(group);
    for (const auto& [id, text, bit] : places) {
        const auto mask = bit; // a copy: a structured binding cannot be captured everywhere
        // Ticking adds this place's bit and unticking removes it, leaving the others alone. With a
        // mask of 2, a value of 5 becomes 7 when ticked and 5 again when unticked.
        QCheckBox* box = addCheckBox(id, text, [this, mask](bool on) {
            working_.askPassword = on ? working_.askPassword | mask : working_.askPassword & ~mask;
        });
        column->addWidget(box);
        askBoxes_.append({box, mask});
    }
    return group;
}

QGroupBox* CSettingsDlg::buildInterfaceGroup() {
    using namespace PanelText;
    styleOrdinary_ = numbered(new QRadioButton(settingsStyleOrdinary), Control::styleOrdinary);
    styleGraphic_ = numbered(new QRadioButton(settingsStyleGraphic), Control::styleGraphic);
    // clicked comes only from the user, unlike toggled, which setChecked() raises too. showStyle()
    // can therefore set the buttons without starting chooseStyle() and its message again.
    connect(styleOrdinary_, &QRadioButton::clicked, this, [this] { chooseStyle(0); });
    connect(styleGraphic_, &QRadioButton::clicked, this, [this] { chooseStyle(1); });

    auto* group = new QGroupBox(settingsInterfaceGroup);
    auto* grid = new QGridLayout(group);
    grid->addWidget(icon(Control::interfaceIcon, kInterfaceIcon, 32), 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(styleOrdinary_, 0, 1, 1, 3);
    grid->addWidget(styleGraphic_, 1, 1, 1, 3);
    // The order of these rows is fixed by showColors(), which addresses swatches_ by position: 0
    // background, 1 text, 2 value.
    addColorRow(grid, Control::backgroundColor, settingsBackgroundLabel,
                &SettingsWorkingCopy::Colors::background);
    addColorRow(grid, Control::textColor, settingsTextLabel, &SettingsWorkingCopy::Colors::text);
    addColorRow(grid, Control::paramColor, settingsParamLabel, &SettingsWorkingCopy::Colors::value);
    grid->setColumnStretch(1, 1);
    return group;
}

void CSettingsDlg::addColorRow(QGridLayout* grid, int id, const QString& label,
                               std::uint32_t SettingsWorkingCopy::Colors::*color) {
    auto* swatch = new CColorRect;
    swatch->setFixedSize(48, 20);
    auto* button = numbered(new QPushButton(PanelText::settingsChange), id);
    connect(button, &QPushButton::clicked, this, [this, swatch, color] {
        // When PickColor() returns false, working_ stays as it is. An accepted colour is written
        // there and shown at once across the window by showColors(), but reaches settings_ only on
        // saving.
        if (!swatch->PickColor())
            return;
        working_.colors.*color = swatch->GetColor();
        showColors();
    });
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label), row, 1);
    grid->addWidget(swatch, row, 2);
    grid->addWidget(button, row, 3);
    colorButtons_.append(button);
    swatches_.append(swatch);
}

QLayout* CSettingsDlg::buildCommands() {
    auto* save = numbered(new QPushButton(PanelText::settingsSaveAndExit), Control::saveAndExit);
    save->setDefault(true);
    auto* reset = numbered(new QPushButton(PanelText::settingsReset), Control::resetDefaults);
    auto* close = numbered(new QPushButton(PanelText::settingsClose), Control::close);
    connect(save, &QPushButton::clicked, this, &CSettingsDlg::saveAndExit);
    connect(reset, &QPushButton::clicked, this, &CSettingsDlg::resetToDefaults);
    connect(close, &QPushButton::clicked, this, &CSettingsDlg::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(reset);
    row->addStretch(1);
    row->addWidget(save);
    row->addWidget(close);
    return row;
}

void CSettingsDlg::setColorPicker(const CColorRect::Picker& picker) {
    for (CColorRect* swatch : swatches_)
        swatch->setPicker(picker);
}

SettingsWorkingCopy::Colors CSettingsDlg::systemColors() {
    // The application's palette is read, not the window's own, because showColors() replaces the
    // latter with the chosen colours.
    const QPalette system = QApplication::palette();
    const std::uint32_t text = toColorRef(system.color(QPalette::Active, QPalette::WindowText));
    return {toColorRef(system.color(QPalette::Active, QPalette::Button)), text, text};
}

void CSettingsDlg::fillPorts(const QString& wanted) {
    // Emptying and refilling the list would raise currentIndexChanged and run takePort() while the
    // list and portEntries_ do not match. selectPort() calls takePort() itself once both are
    // complete.
    const QSignalBlocker quiet(ports_);
    ports_->clear();
    portEntries_ = PortScan::presentEntries();
    for (const PortEntry& entry : portEntries_) {
        ports_->addItem(QString::fromStdString(PortScan::label(entry)));
        ports_->setItemData(ports_->count() - 1, QString::fromStdString(entry.name), Qt::ToolTipRole);
    }
    // The network entry comes last, after one item for each port, so its index equals
    // portEntries_.size(). With three ports the ports are 0 to 2 and the network is 3;
    // networkChosen() and selectPort() depend on this.
    ports_->addItem(PanelText::settingsNetworkPort);
    selectPort(wanted);
}

// A gateway address selects "Сетевой порт…" with the address in its box; a device stored by its old bare
// name selects its stable name.
void CSettingsDlg::selectPort(const QString& wanted) {
    // Both controls are quiet so that takePort() runs once, at the end, with index and address
    // already in agreement. Under the blocker of fillPorts() this one restores the blocked state
    // it found, so the two can be nested.
    const QSignalBlocker quiet(ports_);
    const QSignalBlocker quietGateway(gateway_);
    if (GatewayAddress::looksLikeGateway(wanted.toStdU16String())) {
        ports_->setCurrentIndex(static_cast<int>(portEntries_.size()));
        gateway_->setText(wanted);
    } else {
        QStringList names;
        for (const PortEntry& entry : portEntries_)
            names.append(QString::fromStdString(entry.name));
        const QString stable = QString::fromStdString(PortScan::stableName(wanted.toStdString(), portEntries_));
        ports_->setCurrentIndex(SettingsWorkingCopy::portPosition(names, stable));
    }
    takePort();
}

void CSettingsDlg::takePort() {
    const int index = ports_->currentIndex();
    const bool network = networkChosen();
    if (network) {
        // working_.port is set only when the trimmed text parses as a gateway address; otherwise
        // it is empty, which markRefusedGateway() reads as refused.
        const QString address = gateway_->text().trimmed();
        working_.port =
            GatewayAddress::parse(address.toStdU16String()) ? std::optional<QString>(address) : std::nullopt;
    } else {
        working_.port = index >= 0 ? std::optional<QString>(QString::fromStdString(portEntries_[index].name))
                                   : std::nullopt;
    }
    gateway_->setEnabled(network);
    networkNote_->setVisible(network);
    // The line settings apply to a serial port only, so they are disabled but keep their values
    // for a return to one.
    for (const auto& [list, position] : lists_)
        list->setEnabled(!network);
    rs485_->setEnabled(!network);
    markRefusedGateway();
}

bool CSettingsDlg::networkChosen() const {
    return ports_->currentIndex() == static_cast<int>(portEntries_.size());
}

bool CSettingsDlg::markRefusedGateway() {
    // A missing port counts as refused only for the network entry. A serial list without a
    // selection is not marked.
    const bool refused = networkChosen() && !working_.port;
    paintRefused(gateway_, refused, palette().color(QPalette::Base));
    return refused;
}

bool CSettingsDlg::markRefusedAddress() {
    const bool refused = !working_.addressAccepted();
    paintRefused(address_, refused, palette().color(QPalette::Base));
    return refused;
}

void CSettingsDlg::refreshPorts() {
    // A choice not yet saved is kept across a refresh. If the port is unset, for example after a
    // half-typed gateway address, the stored port is selected instead.
    fillPorts(working_.port.value_or(PanelSettings::text(settings_.wComPort)));
}

// Steps 3 and 4 of opening, also after a reset: the controls show the record, the working copies hold it.
void CSettingsDlg::loadFromRecord() {
    SettingsWorkingCopy record = SettingsWorkingCopy::fromRecord(settings_, systemColors());
    selectPort(PanelSettings::text(settings_.wComPort));
    // selectPort() has just turned the stored name into the one in the list, or into no port, and
    // that result is carried over because working_ is overwritten by record below.
    record.port = working_.port;
    // Filling the controls fires their handlers, which write into working_ piecemeal; the
    // assignment after the last control settles it.
    for (const auto& [list, position] : lists_)
        list->setCurrentIndex(record.*position);
    address_->setText(record.devAddress ? QString::number(*record.devAddress) : QString());
    timeWrite_->setText(numberText(record.timeWrite));
    timeRead_->setText(numberText(record.timeRead));
    pollInterval_->setText(numberText(record.pollInterval));
    topMost_->setChecked(record.topMost);
    autostartBox_->setChecked(record.autostart);
    autoConnect_->setChecked(record.autoConnect);
    password_->setChecked(record.password);
    for (const auto& [box, bit] : askBoxes_)
        box->setChecked((record.askPassword & bit) != 0);
    // The record's own values, also where a control cannot show them (a position beyond its list).
    working_ = record;
    // toggled fires only on a change, so a password box that was already off would leave its
    // controls enabled after the build. The state is therefore set explicitly.
    showPasswordState(record.password);
    showStyle();
}

void CSettingsDlg::showPasswordState(bool on) {
    for (QWidget* control : passwordControls_)
        control->setEnabled(on);
    passwordIcon_->SetState(on ? 1 : 0);
}

void CSettingsDlg::showStyle() {
    styleOrdinary_->setChecked(working_.style == 0);
    styleGraphic_->setChecked(working_.style == 1);
    for (QPushButton* button : colorButtons_)
        button->setEnabled(working_.style == 1);
    showColors();
}

void CSettingsDlg::chooseStyle(int style) {
    // working_ must hold the new style before showStyle() sets buttons and colours from it. The
    // message appears for style 1 only, when the window already shows the result.
    working_.chooseStyle(style, settings_, systemColors());
    showStyle();
    if (style == 1)
        boxes_.tell(PanelText::settingsStyleCaption, PanelText::settingsStyleAfterRestart,
                    QMessageBox::Information);
}

// The window in its own colours: background and texts of the window, values in the boxes and lists.
void CSettingsDlg::showColors() {
    const SettingsWorkingCopy::Colors& colors = working_.colors;
    swatches_[0]->SetColor(colors.background);
    swatches_[1]->SetColor(colors.text);
    swatches_[2]->SetColor(colors.value);

    const QColor background = toQColor(colors.background);
    // Starting from the application's palette keeps colours of an earlier call from lingering in
    // roles not set here.
    QPalette window = QApplication::palette(this);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        window.setColor(group, QPalette::Window, background);
        window.setColor(group, QPalette::WindowText, toQColor(colors.text));
    }
    // Disabled captions (the password check boxes without a password) stay readable on the background.
    window.setColor(QPalette::Disabled, QPalette::Window, background);
    window.setColor(QPalette::Disabled, QPalette::WindowText, DisabledText::on(background, toQColor(colors.text)));
    setPalette(window);

    QPalette values = window;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        values.setColor(group, QPalette::Text, toQColor(colors.value));
        values.setColor(group, QPalette::ButtonText, toQColor(colors.value));
    }
    QList<QWidget*> valueControls{ports_, gateway_, address_, timeWrite_, timeRead_, pollInterval_};
    for (const auto& [list, position] : lists_)
        valueControls.append(list);
    for (QWidget* control : valueControls)
        control->setPalette(values);
    // Assigning the palettes has just removed any refused colour from the boxes, so the marks are
    // painted last.
    markRefusedTimeOuts();
    markRefusedGateway();
    markRefusedAddress();
    update();
}

QLineEdit* CSettingsDlg::markRefusedTimeOuts() {
    // Both boxes are painted before returning, so two refused values show at the same time;
    // saveAndExit() puts the focus in the one returned, the write time-out if both fail.
    QLineEdit* first = nullptr;
    for (const auto& [box, value] : {std::pair{timeWrite_, working_.timeWrite}, std::pair{timeRead_, working_.timeRead}}) {
        if (!box)
            continue; // still being built
        const bool accepted = SettingsWorkingCopy::timeOutAccepted(value);
        paintRefused(box, !accepted, palette().color(QPalette::Base));
        if (!accepted && !first)
            first = box;
    }
    return first;
}

void CSettingsDlg::changePassword() {
    // The new password does not wait in working_: PasswordVerifier::store() gets settings_
    // directly. A cancelled dialog changes nothing.
    const std::optional<QString> entered = CPasswordDlg::ask(this, CPasswordDlg::NewPassword, boxes_);
    if (!entered)
        return;
    // A verifier that cannot be made is refused like a text that is too long: the old one stays.
    if (entered->size() > CPasswordDlg::kMaxLength || !PasswordVerifier::store(settings_, *entered))
        boxes_.tell(PanelText::settingsPasswordErrorCaption, PanelText::settingsPasswordNotSaved,
                    QMessageBox::Warning);
}

void CSettingsDlg::resetToDefaults() {
    const auto answer =
        boxes_.show(PanelText::settingsResetCaption, PanelText::settingsResetQuestion, QMessageBox::Warning,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    // The record itself is replaced, and loadFromRecord() then overwrites unsaved edits in the
    // controls and working_. The RS-485 box is outside the record, so it is cleared separately.
    // Its stored mode is not written until saveAndExit().
    settings_ = PanelSettings::defaults();
    rs485_->setChecked(false);
    loadFromRecord();
}

void CSettingsDlg::saveAndExit() {
    // The first refused box gets the focus, looked for in the order gateway, address, time-outs. A
    // refused value returns before storeInto(), so settings_ stays unchanged and the window open.
    QLineEdit* refused = markRefusedGateway() ? gateway_ : markRefusedAddress() ? address_ : markRefusedTimeOuts();
    if (refused) {
        refused->setFocus();
        refused->selectAll();
        return;
    }
    working_.storeInto(settings_);
    // The steps stop at the first failure: the RS-485 mode is written only after the record was
    // saved, and the autostart entry is touched only after both. On failure the user is told and
    // the window still closes, with the new values held in settings_.
    if (PanelSettingsStore::save(settings_) && PanelSettingsStore::setRs485Mode(rs485_->isChecked()))
        autostart_.bringInLine(settings_.bAutostart != 0, boxes_);
    else
        boxes_.tell(PanelText::errorCaption, PanelText::settingsNotSaved, QMessageBox::Critical);
    accept();
}

void CSettingsDlg::done(int result) {
    // accept() and reject() both end here. The values come from settings_, so after a save they
    // are the new ones, while edits dropped by closing are not reported.
    emit topMostSettled(settings_.bTopMost != 0);
    emit lineSpeedSettled(settings_.nSpeed);
    emit deviceAddressSettled(settings_.nDevAddress);
    QDialog::done(result);
}

void CSettingsDlg::keyPressEvent(QKeyEvent* event) {
    // QDialog would turn Escape into reject(). A plain Escape is swallowed so that it cannot
    // discard edits; with a modifier the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSettingsDlg::setRelaySearch(SearchLink link, std::function<bool()> portInUse) {
    searchLink_ = std::move(link);
    portInUse_ = std::move(portInUse);
    // An empty link leaves the search off. portInUse_ is optional and is asked at each search, not
    // here, so it sees the state of that moment.
    search_->setEnabled(static_cast<bool>(searchLink_));
}

void CSettingsDlg::search() {
    if (!searchLink_ || !working_.port)
        return;
    if (portInUse_ && portInUse_()) {
        boxes_.tell(ScanText::searchTitle, ScanText::searchPortBusy, QMessageBox::Warning);
        return;
    }
    const std::vector<std::uint32_t> speeds = {9600, 19200}; // the list's, by position
    std::optional<ScanPlan::Step> stored;
    // The stored pair needs an address and a speed position that exists in the table: position 1
    // with address 7 gives {19200, 7}. Otherwise the plan is made without one.
    if (working_.devAddress && working_.speed >= 0 && working_.speed < static_cast<int>(speeds.size()))
        stored = ScanPlan::Step{speeds[static_cast<std::size_t>(working_.speed)], *working_.devAddress};
    // The read time-out serves as the search's budget, held between 10 and 5000 ms: 3 becomes 10,
    // 9000 becomes 5000, and an empty box gives 50.
    const std::uint32_t budget = working_.timeRead.value_or(kSearchBudget);
    // The catalogue is loaded at the first search and kept for the life of the process, so load()
    // runs once however often the window is opened.
    static const RelayCatalog catalog = RelayCatalog::load(QCoreApplication::applicationDirPath() + "/plugins");
    RelaySearchDialog dialog(searchLink_(*working_.port), catalog, ScanPlan::make(ScanPlan::speedsFor(working_.port->toStdString(), speeds),
                                                                     SlaveAddress::kLowest, SlaveAddress::kHighest, stored),
                             std::chrono::milliseconds(std::clamp<std::uint32_t>(budget, 10, 5000)), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen())
        return;
    // The result goes into the controls, whose handlers pass it to working_; nothing is saved yet.
    // 19200 is found at position 1 and selects the second speed. A speed outside the table leaves
    // the list alone, but the address is still taken.
    const auto position = std::find(speeds.begin(), speeds.end(), dialog.chosen()->baud);
    if (position != speeds.end())
        findChild<QComboBox*>(controlName(Control::speed))->setCurrentIndex(static_cast<int>(position - speeds.begin()));
    address_->setText(QString::number(dialog.chosen()->address));
}

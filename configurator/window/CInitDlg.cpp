/*
 * Lets the user pick a device library, one of its versions and online or offline work, and keeps
 * an accepted choice for the next time. The constructor builds and connects the controls, then
 * presets them from the stored choice. Changes of device, version or mode end in evaluateOk(),
 * which enables OK only while choiceComplete() holds. A position in the device list is also an
 * index into libraries_, so both must keep the same order.
 */
#include "window/CInitDlg.h"

#include "ControlName.h"
#include "DeviceLibraryReader.h"
#include "IMessageBoxes.h"
#include "resources/ConfiguratorResources.h"
#include "resources/ConfiguratorStrings.h"
#include "settings/DeviceChoice.h"
#include "window/CSettingsDld.h"
#include "window/InitDlgControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The designed link texts mark the link with a bare <a>; a label needs a target to make it clickable.
QLabel* linkText(const QString& designed, int id) {
    auto* label = numbered(
        new QLabel(QString(designed).replace(QStringLiteral("<a>"), QStringLiteral("<a href=\"#\">"))), id);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    return label;
}

} // namespace

CInitDlg::CInitDlg(IMessageBoxes& boxes, std::vector<_tagSTRUCT_LIB> libraries, QWidget* owner)
    : QDialog(owner), boxes_(boxes), libraries_(std::move(libraries)),
      devices_(numbered(new QComboBox, InitDlgControl::device)),
      versions_(numbered(new QComboBox, InitDlgControl::version)),
      versionLabel_(numbered(new QLabel(ConfiguratorText::versionLabel), InitDlgControl::versionLabel)),
      online_(numbered(new QCheckBox(ConfiguratorText::online), InitDlgControl::online)),
      offline_(numbered(new QCheckBox(ConfiguratorText::offline), InitDlgControl::offline)),
      ok_(numbered(new QPushButton(ConfiguratorText::okCyrillic), InitDlgControl::ok)) {
    setWindowTitle(ConfiguratorText::programCaption);
    setWindowIcon(ConfiguratorResources::icon(ConfiguratorResources::kProgramIcon));

    auto* selection = new QGroupBox(ConfiguratorText::selectionGroup);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(new QLabel(ConfiguratorText::deviceLabel));
    selectionLayout->addWidget(devices_);
    selectionLayout->addWidget(versionLabel_);
    selectionLayout->addWidget(versions_);

    auto* settingsButton =
        numbered(new QPushButton(ConfiguratorText::linkSettings), InitDlgControl::linkSettings);
    auto* warning = linkText(ConfiguratorText::onlineWarning, InitDlgControl::onlineWarning);
    // There is no help document on this system: the help line is shown but cannot be followed.
    auto* help = linkText(ConfiguratorText::helpLink, InitDlgControl::helpLink);
    help->setEnabled(false);

    auto* connection = new QGroupBox(ConfiguratorText::connectionGroup);
    auto* connectionLayout = new QVBoxLayout(connection);
    connectionLayout->addWidget(online_);
    connectionLayout->addWidget(offline_);
    connectionLayout->addWidget(settingsButton);
    connectionLayout->addWidget(warning);

    auto* exit = numbered(new QPushButton(ConfiguratorText::exit), InitDlgControl::exit);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help, 1);
    buttons->addWidget(ok_);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    groups->addWidget(selection, 1);
    groups->addWidget(connection, 1);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    setMinimumWidth(560);

    // activated fires only for a choice made by the user, so presetFromStore() has to call
    // chooseDevice() itself.
    connect(devices_, &QComboBox::activated, this, &CInitDlg::chooseDevice);
    connect(versions_, &QComboBox::currentIndexChanged, this, &CInitDlg::evaluateOk);
    // clicked, unlike toggled, is not emitted by setChecked(), so setOnline() does not trigger
    // itself. A click on the box already checked sets it again, which keeps exactly one of the two
    // checked.
    connect(online_, &QCheckBox::clicked, this, [this] { setOnline(true); });
    connect(offline_, &QCheckBox::clicked, this, [this] { setOnline(false); });
    connect(settingsButton, &QPushButton::clicked, this, &CInitDlg::openLinkSettings);
    connect(warning, &QLabel::linkActivated, this, &CInitDlg::openLinkSettings);
    connect(ok_, &QPushButton::clicked, this, &CInitDlg::accept);
    connect(exit, &QPushButton::clicked, this, &CInitDlg::reject);

    presetFromStore();
}

void CInitDlg::presetFromStore() {
    for (const _tagSTRUCT_LIB& library : libraries_)
        devices_->addItem(QString::fromStdU16String(library.wNameLong));
    // Adding the first item to an empty combo box selects it; this takes the selection back, so
    // that no device counts as chosen yet.
    devices_->setCurrentIndex(-1);
    const DeviceChoice stored = DeviceChoice::load();
    setOnline(stored.online);
    // The match ignores case and must cover the whole text; a device that is no longer listed
    // gives -1 and leaves both lists without a choice.
    const int device = devices_->findText(stored.device, Qt::MatchFixedString);
    if (!stored.device.isEmpty() && device >= 0) {
        devices_->setCurrentIndex(device);
        chooseDevice(device);
        // Replaces the last version, which chooseDevice() has just selected. With versions 5 and 6
        // listed and 7 stored, findText() gives -1, so offline work needs a new choice before OK
        // is enabled.
        versions_->setCurrentIndex(
            stored.version.isEmpty() ? -1 : versions_->findText(stored.version, Qt::MatchFixedString));
    }
    evaluateOk();
}

void CInitDlg::chooseDevice(int index) {
    versions_->clear();
    if (index >= 0 && index < static_cast<int>(libraries_.size()))
        for (int number :
             DeviceLibraryReader::versionNumbers(libraries_[static_cast<std::size_t>(index)].wPath))
            versions_->addItem(QString::number(number));
    // Preselects the last version listed: index 2 of three, or -1, no selection, when the list is
    // empty.
    versions_->setCurrentIndex(versions_->count() - 1);
    evaluateOk();
}

void CInitDlg::setOnline(bool on) {
    online_->setChecked(on);
    offline_->setChecked(!on);
    // The disabled list keeps its selection, so versionIndex() can return a value in online mode
    // too.
    versions_->setEnabled(!on);
    versionLabel_->setEnabled(!on);
    evaluateOk();
}

bool CInitDlg::choiceComplete() const {
    // Online, a device alone is enough; offline, a version must be selected as well.
    return devices_->currentIndex() >= 0 && (online() || versions_->currentIndex() >= 0);
}

void CInitDlg::evaluateOk() {
    ok_->setEnabled(choiceComplete());
}

// Returns -1 while no device is selected, so check it before using it as an index.
int CInitDlg::libraryIndex() const {
    return devices_->currentIndex();
}

std::optional<int> CInitDlg::versionIndex() const {
    // This is the position in the version list, not the version number shown there.
    const int index = versions_->currentIndex();
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

bool CInitDlg::online() const {
    return online_->isChecked();
}

void CInitDlg::accept() {
    // The rule is checked here again because accept() is a slot that can be called without the OK
    // button.
    if (!choiceComplete())
        return;
    // Stored only on acceptance, so leaving through the exit button keeps the earlier choice. In
    // online mode the version text may be empty, which presetFromStore() takes as no version.
    DeviceChoice{online(), devices_->currentText(), versions_->currentText()}.storeChanges();
    QDialog::accept();
}

void CInitDlg::openLinkSettings() {
    CSettingsDld settings(boxes_, this);
    // exec() returns only when the settings dialog is closed, so the local object outlives its
    // use; device, version and mode here stay as they were.
    settings.exec();
}

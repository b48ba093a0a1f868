#include "CCPL_VKP417Dlg.h"

#include "AutostartEntry.h"
#include "CAboutDlg.h"
#include "CDataDlg.h"
#include "CIconButton.h"
#include "CPasswordDlg.h"
#include "CSettingsDlg.h"
#include "CXLabel.h"
#include "CXListCtrl.h"
#include "ControlName.h"
#include "live/DeviceAddress.h"
#include "DialogUnits.h"
#include "HeatingTip.h"
#include "live/MainWindowControls.h"
#include "MainWindowLayout.h"
#include "PanelFolders.h"
#include "PanelResources.h"
#include "PanelSettingsStore.h"
#include "PanelStrings.h"
#include "QtReportDesktop.h"
#include "ScreenFit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWindow>

namespace {

using namespace MainWindowControl;

constexpr int kPowerSelectors[] = {powerSelector1, powerSelector2, powerSelector3};
const QColor kRefusedAddressColour(0xFF, 0xC0, 0xC0);

template <typename Widget> Widget* child(const QObject* window, int id) {
    return window->findChild<Widget*>(controlName(id));
}

} // namespace

CCPL_VKP417Dlg::CCPL_VKP417Dlg(PanelSettings& settings, IMessageBoxes& boxes, IReportDesktop* desktop,
                               QWidget* parent)
    : QDialog(parent), settings_(settings), boxes_(boxes), session_(settings, view_, boxes, passwordPrompt()),
      archive_(std::make_shared<ArchiveState>(), PanelFolders::archiveFolder(),
               {archiveSource_, archiveClock_, archiveAlerts_, [this] {
                    archiveTasks_.post([this] { child<QPushButton>(this, database)->setEnabled(false); });
                }}) {
    if (!desktop) {
        ownDesktop_ = std::make_unique<QtReportDesktop>(this);
        desktop = ownDesktop_.get();
    }
    journal_ = std::make_unique<JournalReadout>(
        JournalReadout::Services{boxes, *desktop, session_.state(), session_.state()}, settings_);

    browser_ = std::make_unique<CDataDlg>(PanelFolders::archiveFolder(), archive_.state(), settings_, boxes_);

    setWindowTitle(PanelText::mainCaption);
    setWindowIcon(PanelResources::icon(PanelResources::kProgramIcon));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowStaysOnTopHint, settings_.bTopMost != 0);
    buildControls();
    view_.bind();
    applyStyle();
    connectButtons();
    new HeatingTip(child<QWidget>(this, heatingGraph));
    showClock();
    session_.showLineSpeed();
    child<QLineEdit>(this, deviceAddress)->setText(QString::number(settings_.nDevAddress));
    ScreenFit::apply(*this, DialogUnits::toPixels(kDesignedUnits));
    loadPowerChoices(); // before anything can close the window, which stores them

    if (settings_.bAutoConnect == 1)
        session_.connect();
    if (closed_)
        return; // the fatal path of connecting has closed the window
    startArchive();
    addTrayIcon();
    connect(&tick_, &QTimer::timeout, this, &CCPL_VKP417Dlg::onTick);
    tick_.start(kTickMs);
}

CCPL_VKP417Dlg::~CCPL_VKP417Dlg() {
    shutDown();
}

void CCPL_VKP417Dlg::buildControls() {
    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    MainWindowLayout::build(content_);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(content_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    // On a small screen a line or page step moves a tenth of the hidden part.
    for (QScrollBar* bar : {scroll_->horizontalScrollBar(), scroll_->verticalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int hidden) {
            const int step = std::max(1, hidden / 10);
            bar->setSingleStep(step);
            bar->setPageStep(step);
        });
    child<QPushButton>(this, about)->setDefault(true);
    child<QPushButton>(this, database)->setEnabled(false);
}

void CCPL_VKP417Dlg::applyStyle() {
    const bool graphic = settings_.nStyle == 1;
    const QPalette system = palette();
    const QColor background = graphic ? toQColor(settings_.crBackground) : system.color(QPalette::Button);
    const QColor captions = graphic ? toQColor(settings_.crText) : system.color(QPalette::WindowText);
    const QColor values = graphic ? toQColor(settings_.crParam) : system.color(QPalette::WindowText);

    QPalette colours = system;
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, captions);
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::Text, values);
    setPalette(colours);

    for (CXLabel* label : content_->findChildren<CXLabel*>()) {
        label->SetBkColor(toColorRef(background));
        label->SetTextColor(
            toColorRef(label->objectName() == controlName(MainWindowControl::clock) ? captions : values));
    }
    // The alarm list and the reset plate keep the graphic colours in either style.
    QPalette list = colours;
    list.setColor(QPalette::Base, toQColor(settings_.crBackground));
    list.setColor(QPalette::Text, toQColor(settings_.crParam));
    child<CXListCtrl>(this, alarmList)->setPalette(list);
    auto* reset = child<CIconButton>(this, alarmReset);
    reset->SetBkColor(settings_.crBackground);
    reset->Redraw();
}

void CCPL_VKP417Dlg::connectButtons() {
    connect(child<QPushButton>(this, MainWindowControl::connect), &QPushButton::clicked, this,
            [this] { session_.pressConnectButton(); });
    connect(child<QPushButton>(this, alarmReset), &QPushButton::clicked, this,
            [this] { session_.resetAlarms(); });
    connect(child<QPushButton>(this, deviceRestart), &QPushButton::clicked, this,
            [this] { session_.restartDevice(); });
    connect(child<QPushButton>(this, deviceParameters), &QPushButton::clicked, this,
            [this] { session_.startConfigurator(); });
    connect(child<QPushButton>(this, journal), &QPushButton::clicked, this, [this] {
        holdLinkButtons(true);
        journal_->start(); // a read-out that ends at once (no file chosen) has released them again
    });
    connect(journal_.get(), &JournalReadout::finished, this, [this] { holdLinkButtons(false); });
    connect(child<QPushButton>(this, MainWindowControl::settings), &QPushButton::clicked, this,
            &CCPL_VKP417Dlg::openSettings);
    connect(child<QPushButton>(this, database), &QPushButton::clicked, this,
            &CCPL_VKP417Dlg::openArchiveBrowser);
    connect(child<QPushButton>(this, about), &QPushButton::clicked, this, &CCPL_VKP417Dlg::showAbout);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &CCPL_VKP417Dlg::showAbout);
    connect(child<QPushButton>(this, MainWindowControl::exit), &QPushButton::clicked, this,
            &CCPL_VKP417Dlg::reject);
    connect(child<QLineEdit>(this, deviceAddress), &QLineEdit::textChanged, this, &CCPL_VKP417Dlg::takeAddress);
}

// A text that is no slave address (empty, 0, above 247) is refused: the field turns red and the address in
// use stays until a good one is typed.
void CCPL_VKP417Dlg::takeAddress(const QString& text) {
    const std::optional<std::int32_t> address = DeviceAddress::parse(text);
    const bool taken = address && session_.setAddress(*address);
    auto* field = child<QLineEdit>(this, deviceAddress);
    QPalette refused = field->palette();
    refused.setColor(QPalette::Base, kRefusedAddressColour);
    field->setPalette(taken ? QPalette() : refused);
}

// While a journal read-out holds the link, connecting, disconnecting and the alarm reset wait for it.
void CCPL_VKP417Dlg::holdLinkButtons(bool held) {
    for (int button : {MainWindowControl::connect, alarmReset})
        child<QPushButton>(this, button)->setEnabled(!held);
}

void CCPL_VKP417Dlg::showClock() {
    view_.setText(MainWindowControl::clock, QDateTime::currentDateTime().toString(PanelText::clockFormat));
}

void CCPL_VKP417Dlg::startArchive() {
    while (!archive_.start()) {
        if (boxes_.show(PanelText::errorCaption, PanelText::archiveThreadQuestion, QMessageBox::Critical,
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return;
    }
    child<QPushButton>(this, database)->setEnabled(true);
}

PasswordGuard::Prompt CCPL_VKP417Dlg::passwordPrompt() {
    return [this] { return CPasswordDlg::ask(this, CPasswordDlg::Entry, boxes_); };
}

// What the settings window changes takes effect here at once: always-on-top, the speed label, the address.
void CCPL_VKP417Dlg::openSettings() {
    if (!PasswordGuard::allows(settings_, PasswordPlace::SettingsWindow, passwordPrompt()))
        return;
    CSettingsDlg dialog(
        settings_, boxes_,
        AutostartEntry(AutostartEntry::defaultEntryPath(), QCoreApplication::applicationFilePath()), this);
    connect(&dialog, &CSettingsDlg::topMostSettled, this, [this](bool on) {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        show();
    });
    connect(&dialog, &CSettingsDlg::lineSpeedSettled, this, [this] { session_.showLineSpeed(); });
    connect(&dialog, &CSettingsDlg::deviceAddressSettled, this, [this](int address) {
        child<QLineEdit>(this, deviceAddress)->setText(QString::number(address));
    });
    dialog.exec();
}

void CCPL_VKP417Dlg::openArchiveBrowser() {
    if (browser_->isHidden() && !PasswordGuard::allows(settings_, PasswordPlace::Archive, passwordPrompt()))
        return;
    ownBrowser();
    browser_->showBrowser();
}

// The browser's window is owned by this one at the window system, as a modeless dialog is by its owner: it
// stays in front of this window and takes input while this window runs modally. Its widgets stay out of
// this window's tree, so that the numbers of its controls never mix with this window's.
void CCPL_VKP417Dlg::ownBrowser() {
    browser_->winId(); // makes its window
    browser_->windowHandle()->setTransientParent(windowHandle());
}

void CCPL_VKP417Dlg::addTrayIcon() {
    tray_ = new QSystemTrayIcon(this);
    showTray(TrayStatus::opening());
    // Without a notification area the panel works the same, only without the icon.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray_->show();
}

void CCPL_VKP417Dlg::showTray(const TrayStatus::Shown& shown) {
    if (shown.picture != trayPicture_) {
        trayPicture_ = shown.picture;
        tray_->setIcon(PanelResources::icon(shown.picture));
    }
    tray_->setToolTip(shown.tip);
}

void CCPL_VKP417Dlg::loadPowerChoices() {
    for (int i = 0; i < 3; ++i)
        child<QComboBox>(this, kPowerSelectors[i])->setCurrentIndex(PanelSettingsStore::power(i + 1));
}

void CCPL_VKP417Dlg::storePowerChoices() {
    for (int i = 0; i < 3; ++i)
        PanelSettingsStore::setPower(i + 1, child<QComboBox>(this, kPowerSelectors[i])->currentIndex());
}

void CCPL_VKP417Dlg::onTick() {
    showClock();
    session_.tick();
    showTray(trayStatus_.next(archive_.state()));
}

void CCPL_VKP417Dlg::showAbout() {
    auto* about = new CAboutDlg(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

void CCPL_VKP417Dlg::reject() {
    if (closed_) {
        QDialog::reject();
        return;
    }
    archive_.finishRecording();
    if (session_.state().isConnected != 0 &&
        boxes_.show(PanelText::warningCaption, PanelText::exitWhileConnected, QMessageBox::Warning,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    shutDown();
    QDialog::reject();
}

void CCPL_VKP417Dlg::terminate() {
    archive_.finishRecording();
    shutDown();
    closeModalWindows();
    QDialog::reject();
}

// Each one's own event loop ends as it is hidden, and the code that showed it goes on with "no answer".
void CCPL_VKP417Dlg::closeModalWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog != this && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
}

void CCPL_VKP417Dlg::shutDown() {
    if (closed_)
        return;
    closed_ = true;
    tick_.stop();
    // The port closes first: a poller, or a read-out that borrowed the link, ends after its current request.
    session_.shutdown();
    session_.state().endJournal();
    journal_.reset(); // joins a read-out that still runs
    archive_.end();
    storePowerChoices();
    if (tray_) {
        tray_->hide();
        delete tray_;
        tray_ = nullptr;
    }
}

#include "app/CCPL_VKP417Dlg.h"

#include "ControlName.h"
#include "ScreenFit.h"
#include "SlaveAddress.h"
#include "app/CAboutDlg.h"
#include "app/DialogUnits.h"
#include "app/HeatingTip.h"
#include "app/MainWindowLayout.h"
#include "browser/CDataDlg.h"
#include "journal/QtReportDesktop.h"
#include "session/MainWindowControls.h"
#include "live/PanelScanLink.h"
#include "platform/PanelFolders.h"
#include "resources/PanelResources.h"
#include "resources/PanelStrings.h"
#include "settings/AutostartEntry.h"
#include "settings/CPasswordDlg.h"
#include "settings/CSettingsDlg.h"
#include "settings/PanelSettingsStore.h"
#include "widgets/CIconButton.h"
#include "widgets/CXLabel.h"
#include "widgets/CXListCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QThread>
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

// A writer that ends after a creation or finishing error leaves button 1117 as it is: the notification tip
// says that no recording is possible, and a press of 1117 offers to start the writer again.
CCPL_VKP417Dlg::CCPL_VKP417Dlg(PanelSettings& settings, IMessageBoxes& boxes, IReportDesktop* desktop,
                               QWidget* parent, WriterStart writerStart)
    : QDialog(parent), settings_(settings), boxes_(boxes), session_(settings, view_, boxes, passwordPrompt()),
      archive_(std::make_shared<ArchiveState>(), PanelFolders::archiveFolder(),
               {archiveSource_, archiveClock_, archiveAlerts_}),
      writerStart_(writerStart ? std::move(writerStart)
                               : [](ArchiveWriterThread& writer) { return writer.start(); }) {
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
    connect(child<QPushButton>(this, MainWindowControl::connectButton), &QPushButton::clicked, this,
            [this] { session_.pressConnectButton(); });
    connect(child<QPushButton>(this, alarmReset), &QPushButton::clicked, this,
            [this] { session_.resetAlarms(); });
    connect(child<QPushButton>(this, deviceRestart), &QPushButton::clicked, this,
            [this] { session_.restartDevice(); });
    connect(child<QPushButton>(this, deviceParameters), &QPushButton::clicked, this, [this] {
        session_.startConfigurator();
        followConfigurator();
    });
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
    connect(child<QPushButton>(this, MainWindowControl::exitButton), &QPushButton::clicked, this,
            &CCPL_VKP417Dlg::reject);
    connect(child<QLineEdit>(this, deviceAddress), &QLineEdit::textChanged, this,
            &CCPL_VKP417Dlg::takeAddress);
}

// A text that is no slave address (empty, 0, above 247) is refused: the field turns red and the address in
// use stays until a good one is typed.
void CCPL_VKP417Dlg::takeAddress(const QString& text) {
    const std::optional<int> address = SlaveAddress::parse(text.toStdU16String());
    const bool taken = address && session_.setAddress(*address);
    auto* field = child<QLineEdit>(this, deviceAddress);
    QPalette refused = field->palette();
    refused.setColor(QPalette::Base, kRefusedAddressColour);
    field->setPalette(taken ? QPalette() : refused);
}

// While a journal read-out holds the link, connecting, disconnecting and the alarm reset wait for it.
void CCPL_VKP417Dlg::holdLinkButtons(bool held) {
    for (int button : {MainWindowControl::connectButton, alarmReset})
        child<QPushButton>(this, button)->setEnabled(!held);
}

void CCPL_VKP417Dlg::showClock() {
    view_.setText(MainWindowControl::clock, QDateTime::currentDateTime().toString(PanelText::clockFormat));
}

// At the opening, with or without a writer, button 1117 is enabled, since the browser always exists; a press
// while the writer does not run offers to start it again.
void CCPL_VKP417Dlg::startArchive() {
    startWriter();
    child<QPushButton>(this, database)->setEnabled(true);
}

// Starts the writer, asking "Повторить?" as long as it does not start; whether it runs.
bool CCPL_VKP417Dlg::startWriter() {
    while (!writerStart_(archive_)) {
        if (boxes_.show(PanelText::errorCaption, PanelText::archiveThreadQuestion, QMessageBox::Critical,
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return false;
    }
    return true;
}

// The stay-on-top hint changes on the window as it is shown. QWidget::setWindowFlag would hide the window
// for a new native one, and hiding a window that runs modally ends its run, and so the program; the hint on
// the QWindow reaches the window manager as _NET_WM_STATE_ABOVE of the mapped window.
void CCPL_VKP417Dlg::setStaysOnTop(bool on) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (flags == windowFlags())
        return;
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle())
        handle->setFlags(flags);
}

// "Поверх всех окон" holds except while a configurator that the panel started runs: the configurator's
// windows are ordinary ones, which a window above all others would keep covered.
void CCPL_VKP417Dlg::followConfigurator() {
    setStaysOnTop(settings_.bTopMost != 0 && !session_.configuratorRunning());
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
    // The search uses the panel's own port, which is free while the panel is not connected and no journal
    // read-out holds it.
    dialog.setRelaySearch(
        [this](const QString& port) {
            return std::make_unique<PanelScanLink>(
                session_.state(), port.toStdU16String(),
                PanelScanLink::Line{settings_.nDataBits, settings_.nParity, settings_.nStopBits});
        },
        [this] {
            return session_.state().isConnected.load() != 0 || session_.state().journalRunning();
        });
    connect(&dialog, &CSettingsDlg::topMostSettled, this, [this] { followConfigurator(); });
    connect(&dialog, &CSettingsDlg::lineSpeedSettled, this, [this] { session_.showLineSpeed(); });
    connect(&dialog, &CSettingsDlg::deviceAddressSettled, this, [this](int address) {
        child<QLineEdit>(this, deviceAddress)->setText(QString::number(address));
    });
    dialog.exec();
}

// Button 1117: the password (only to show a hidden browser), then, while the writer does not run, the
// start-and-ask loop, whose "Нет" disables the button; the browser shows either way.
void CCPL_VKP417Dlg::openArchiveBrowser() {
    if (browser_->isHidden() && !PasswordGuard::allows(settings_, PasswordPlace::Archive, passwordPrompt()))
        return;
    if (archive_.state().archiveRunning == 0 && !startWriter())
        child<QPushButton>(this, database)->setEnabled(false);
    ownBrowser();
    browser_->showBrowser();
}

// The browser's window is owned by this one at the window system, as a modeless dialog is by its owner: it
// stays in front of this window and takes input while this window runs modally. Its widgets stay out of
// this window's tree, so that the numbers of its controls never mix with this window's.
// The owner is named on the QWindows (the main window's exists once it is shown), and Qt passes it to the
// window system each time the browser is mapped.
void CCPL_VKP417Dlg::ownBrowser() {
    winId();
    browser_->winId(); // makes its window
    browser_->windowHandle()->setTransientParent(windowHandle());
}

void CCPL_VKP417Dlg::addTrayIcon() {
    tray_ = new QSystemTrayIcon(this);
    showTray(TrayStatus::opening());
    showTrayOnceAvailable();
}

// Without a notification area the panel works the same, only without the icon. Qt embeds the icon only if a
// notification area exists when it is shown (after that it follows one that goes and comes back by itself),
// so the one-second timer tries again until one has appeared: at log-on the panel may start before it.
void CCPL_VKP417Dlg::showTrayOnceAvailable() {
    if (tray_ && !tray_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable())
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
    showTrayOnceAvailable();
    followConfigurator();
}

void CCPL_VKP417Dlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->matches(QKeySequence::Cancel) ||
        (enter && focusWidget() == child<QLineEdit>(this, deviceAddress))) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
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

int CCPL_VKP417Dlg::exec() {
    const int outer = ownLoopLevel_;
    ownLoopLevel_ = QThread::currentThread()->loopLevel() + 1;
    const int result = QDialog::exec();
    ownLoopLevel_ = outer;
    return result;
}

void CCPL_VKP417Dlg::terminate() {
    archive_.finishRecording();
    if (ownLoopLevel_ >= 0 && QThread::currentThread()->loopLevel() > ownLoopLevel_) {
        closeModalWindows();
        QTimer::singleShot(10, this, &CCPL_VKP417Dlg::terminate);
        return;
    }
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

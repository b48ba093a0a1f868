/*
 * Checks the screen, creates the two data folders and shows a picture for a fixed time. run()
 * enters the modal loop only when prepare() succeeds, and the timer started there ends that loop
 * through onTimer(). Screen sizes and folder paths are handed in, so the checks use those values
 * and not the live screen.
 */
#include "app/CInitialDlg.h"
#include "ControlName.h"
#include "app/SplashControls.h"

#include "IMessageBoxes.h"
#include "app/StartupScreen.h"
#include "platform/PanelFolders.h"
#include "resources/PanelResources.h"
#include "resources/PanelStrings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

CInitialDlg::Surroundings CInitialDlg::current() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return {StartupScreen::resolution(*screen), screen->availableGeometry().size(),
            PanelFolders::settingsFolder(), PanelFolders::archiveFolder()};
}

CInitialDlg::CInitialDlg(IMessageBoxes& boxes, Surroundings surroundings)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), boxes_(boxes),
      surroundings_(std::move(surroundings)) {
    picture_ = new QLabel(this);
    picture_->setObjectName(controlName(SplashControl::picture));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_);
    timer_.setSingleShot(false);
    timer_.setInterval(kShowMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &CInitialDlg::onTimer);
}

bool CInitialDlg::prepare() {
    if (!screenAccepted())
        return false;
    setFixedSize(StartupScreen::kSplashSize);
    move(StartupScreen::splashPosition(surroundings_.workArea));
    setWindowTitle(PanelText::splashTitle);
    picture_->setPixmap(PanelResources::bitmap(PanelResources::kSplashBitmap));
    // The test stops at the first failure: the archive folder is not tried after the settings
    // folder failed, and one error box shows at most.
    if (!createFolder(surroundings_.settingsFolder, PanelText::settingsFolderFailed) ||
        !createFolder(surroundings_.archiveFolder, PanelText::archiveFolderFailed))
        return false;
    // Started last, so a refused splash leaves no timer running.
    timer_.start();
    return true;
}

bool CInitialDlg::run() {
    // A splash dismissed with Escape ends as rejected, which gives false here.
    return prepare() && exec() == QDialog::Accepted;
}

void CInitialDlg::onTimer() {
    // The timer repeats, so without this stop it would tick again after another 3000 ms.
    timer_.stop();
    picture_->clear();
    accept();
}

bool CInitialDlg::screenAccepted() {
    if (StartupScreen::isLargeEnough(surroundings_.screen))
        return true;
    const auto answer =
        boxes_.show(PanelText::errorCaption, StartupScreen::question(surroundings_.screen),
                    QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

bool CInitialDlg::createFolder(const QString& path, const QString& failureText) {
    if (PanelFolders::create(path))
        return true;
    boxes_.tell(PanelText::errorCaption, failureText, QMessageBox::Critical);
    return false;
}

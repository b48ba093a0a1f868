#pragma once
// The panel's main window (dialog 102), the technician's one screen: every value of the relay, its lamps
// and bars, the alarm list, the heating graph, the power selectors, the clock and the connection time.
// It owns the live link (PanelSession), the archive writer's thread (from the opening to the close), the
// journal read-out of button 1104 and the notification-area icon. Worker threads never touch its
// widgets: the poller's readings reach them through the session's presenter, the rest through posted calls.
//
// Closing (close box, "Выход", the fatal path of connecting; Escape does nothing): recording is switched off
// and the temporary archive file finished; while connected the user is asked, and "Нет" keeps the window open;
// then the port is closed, the polling thread, a running journal read-out and the writer are ended and
// joined, the power choices are stored and the notification icon removed. No thread outlives the window.

#include "archive/ArchiveAlertBoxes.h"
#include "archive/ArchiveWriterThread.h"
#include "GuiTaskQueue.h"
#include "journal/JournalReadout.h"
#include "app/MainWindowView.h"
#include "live/PanelArchiveSource.h"
#include "session/PanelSession.h"
#include "settings/PanelSettings.h"
#include "settings/PasswordGuard.h"
#include "app/PostedMessageBoxes.h"
#include "archive/SystemArchiveClock.h"
#include "app/TrayStatus.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

class CDataDlg;
class IReportDesktop;
class QScrollArea;
class QSystemTrayIcon;

class CCPL_VKP417Dlg : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kDesignedUnits{685, 438};
    static constexpr int kTickMs = 1000;

    // How the archive writer's thread is started (at the opening and by button 1117): its own start() unless
    // given; false when no thread could be started.
    using WriterStart = std::function<bool(ArchiveWriterThread&)>;

    // `desktop` asks for the journal report's file and opens it; the desktop's own dialogs without one.
    CCPL_VKP417Dlg(PanelSettings& settings, IMessageBoxes& boxes, IReportDesktop* desktop = nullptr,
                   QWidget* parent = nullptr, WriterStart writerStart = {});
    ~CCPL_VKP417Dlg() override;

    PanelSession& session() { return session_; }
    // The window as the live link shows into it (GUI thread).
    IPanelView& view() { return view_; }
    ArchiveState& archive() { return archive_.state(); }
    QWidget* content() const { return content_; }
    QSystemTrayIcon* trayIcon() const { return tray_; }
    // The archive browser, created hidden with the window.
    CDataDlg* browser() const { return browser_.get(); }
    // True once the window has closed (also when the fatal path closed it while opening).
    bool isClosed() const { return closed_; }

public slots:
    // Runs the window modally, as the program does.
    int exec() override;
    // Every way of closing ends here.
    void reject() override;
    // A termination signal (shutdown, logout, kill): what "Выход" does, without the question; windows and
    // boxes still open above this one are closed unanswered, so that the program ends. While one of them
    // runs its event loop inside the code that opened it (which may hold the link, as connecting does while
    // the port's error box shows), they are closed first and the close follows once those loops have ended.
    void terminate();
    // The window's one-second timer: clock, connection time, link supervision, notification icon (shown
    // once a notification area has appeared), the stay-on-top hint given back after the configurator.
    void onTick();

protected:
    // Escape does nothing; Enter in the address field only ends the typing there (the address is taken as
    // it is typed), the about box opens from its button and from Enter elsewhere.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void showAbout();

private:
    void buildControls();
    void applyStyle();
    void connectButtons();
    void showClock();
    void takeAddress(const QString& text);
    void holdLinkButtons(bool held);
    void startArchive();
    bool startWriter();
    void setStaysOnTop(bool on);
    void followConfigurator();
    void openSettings();
    void openArchiveBrowser();
    void ownBrowser();
    PasswordGuard::Prompt passwordPrompt();
    void addTrayIcon();
    void showTrayOnceAvailable();
    void showTray(const TrayStatus::Shown& shown);
    void loadPowerChoices();
    void storePowerChoices();
    void shutDown();
    void closeModalWindows();

    PanelSettings& settings_;
    IMessageBoxes& boxes_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    MainWindowView view_{*this};
    PanelSession session_;

    PanelArchiveSource archiveSource_{session_.state()};
    SystemArchiveClock archiveClock_;
    GuiTaskQueue archiveTasks_; // the archive writer's boxes and button change, for the GUI thread
    PostedMessageBoxes archiveBoxes_{boxes_, archiveTasks_};
    ArchiveAlertBoxes archiveAlerts_{archiveBoxes_};
    ArchiveWriterThread archive_;
    WriterStart writerStart_;

    std::unique_ptr<IReportDesktop> ownDesktop_;
    std::unique_ptr<JournalReadout> journal_;
    // Created hidden with the window and shown by button 1117; a window of its own (not a child), so that the
    // numbers of its controls never mix with this window's, owned by this one through its native window.
    std::unique_ptr<CDataDlg> browser_;

    QSystemTrayIcon* tray_ = nullptr;
    TrayStatus trayStatus_;
    int trayPicture_ = 0;
    QTimer tick_;
    bool closed_ = false;
    int ownLoopLevel_ = -1; // the event loop level of exec(), while it runs
};

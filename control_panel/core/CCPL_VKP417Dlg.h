#pragma once
// The panel's main window (dialog 102), the technician's one screen: every value of the relay, its lamps
// and bars, the alarm list, the heating graph, the power selectors, the clock and the connection time.
// It owns the live link (PanelSession), the archive writer's thread (from the opening to the close), the
// journal read-out of button 1104 and the notification-area icon. Worker threads never touch its
// widgets: their updates come through the session's queued view and posted calls.
//
// Closing (close box, Escape, "Выход", the fatal path of connecting): recording is switched off and the
// temporary archive file finished; while connected the user is asked, and "Нет" keeps the window open;
// then the port is closed, the polling thread, a running journal read-out and the writer are ended and
// joined, the power choices are stored and the notification icon removed. No thread outlives the window.

#include "ArchiveAlertBoxes.h"
#include "ArchiveWriterThread.h"
#include "GuiTaskQueue.h"
#include "JournalReadout.h"
#include "MainWindowView.h"
#include "live/PanelArchiveSource.h"
#include "PanelSession.h"
#include "PanelSettings.h"
#include "PasswordGuard.h"
#include "PostedMessageBoxes.h"
#include "SystemArchiveClock.h"
#include "TrayStatus.h"

#include <QDialog>
#include <QTimer>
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

    // `desktop` asks for the journal report's file and opens it; the desktop's own dialogs without one.
    CCPL_VKP417Dlg(PanelSettings& settings, IMessageBoxes& boxes, IReportDesktop* desktop = nullptr,
                   QWidget* parent = nullptr);
    ~CCPL_VKP417Dlg() override;

    PanelSession& session() { return session_; }
    // The window as the live link shows into it (GUI thread).
    IPanelView& view() { return view_; }
    ArchiveState& archive() { return archive_.state(); }
    QWidget* content() const { return content_; }
    QSystemTrayIcon* trayIcon() const { return tray_; }
    // True once the window has closed (also when the fatal path closed it while opening).
    bool isClosed() const { return closed_; }

public slots:
    // Every way of closing ends here.
    void reject() override;
    // A termination signal (shutdown, logout, kill): what "Выход" does, without the question; windows and
    // boxes still open above this one are closed unanswered, so that the program ends.
    void terminate();
    // The window's one-second timer: clock, connection time, link supervision, notification icon.
    void onTick();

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
    void openSettings();
    void openArchiveBrowser();
    void ownBrowser();
    PasswordGuard::Prompt passwordPrompt();
    void addTrayIcon();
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
};

#pragma once
// The journal read-out of button 1104, without widgets. On the GUI thread: the busy check and the choice
// of the report file. On a thread of its own: the link taken (borrowed from a paused polling thread, or
// opened and identified by the read-out itself), the journal read, the link released, the report written.
// Back on the GUI thread: the messages and the question to open the report; then journalBusy is cleared.
// Every box and question is asked on the GUI thread, so the worker never waits on a person.

#include "live/DeviceIdentification.h"
#include "GuiTaskQueue.h"
#include "live/ILinkHandOver.h"
#include "IReportDesktop.h"
#include "JournalReport.h"
#include "live/LinkOwner.h"
#include "PanelSettings.h"

#include <QObject>
#include <thread>

class IMessageBoxes;

class JournalReadout : public QObject {
    Q_OBJECT
public:
    struct Services {
        IMessageBoxes& boxes;
        IReportDesktop& desktop;
        ILinkHandOver& handOver;
        // The link lock held around every call into the link library, and journalBusy, set while a read-out
        // runs (from the press to its last question).
        LinkOwner& link;
        JournalReport::Clock clock = &QDateTime::currentDateTime;
    };

    // `settings` is read when a read-out starts: the line settings, the time-outs and the device address.
    JournalReadout(Services services, const PanelSettings& settings, QObject* parent = nullptr);
    // Waits for a read-out thread that still runs.
    ~JournalReadout() override;

    // The button press. False, and nothing happens, while a read-out runs.
    bool start();

signals:
    // A read-out has ended, whichever way.
    void finished();

private:
    enum class Outcome { PortNotOpened, NotIdentified, Written, NotWritten };
    struct Result {
        Outcome outcome = Outcome::PortNotOpened;
        QString path;
        DeviceIdentification::Result identification;
        QString why;
    };

    std::optional<QString> askReportFile();
    bool mayReplace(const QString& path);
    Result run(const QString& path, const PanelSettings& settings);
    bool openOwnLink(const PanelSettings& settings, Result& result);
    void closeOwnLink();
    void finish(const Result& result);
    void end();

    Services services_;
    const PanelSettings& settings_;
    GuiTaskQueue ended_; // the worker's result, handed to finish() on the GUI thread
    std::thread worker_;
};

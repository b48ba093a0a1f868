/*
 * Runs one journal read-out from button press to last question. The GUI thread claims the journal
 * flag, asks for the path and starts a worker; the worker gets the link, reads, gives the link
 * back and writes the file. Its result is posted to the GUI thread, which joins the worker, shows
 * the outcome and releases the flag. A successful claim must be matched by one call to end(),
 * whichever way the run goes.
 */
#include "journal/JournalReadout.h"

#include "IMessageBoxes.h"
#include "journal/JournalReader.h"
#include "settings/LinkTimeOut.h"
#include "live/LockedLink.h"
#include "resources/PanelStrings.h"
#include "journal/ReportFile.h"
#include "settings/PanelSettingsStore.h"
#include "SlaveAddress.h"

#include <QDir>
#include <QFileInfo>

// The settings are held by reference and must outlive this object; the services are kept as
// references too, apart from the clock.
JournalReadout::JournalReadout(Services services, const PanelSettings& settings, QObject* parent)
    : QObject(parent), services_(std::move(services)), settings_(settings) {}

JournalReadout::~JournalReadout() {
    if (worker_.joinable())
        worker_.join();
}

bool JournalReadout::start() {
    // The thread stays joinable until finish() joins it, and the flag stays claimed until end(),
    // so together they cover the whole run, including its closing questions. The flag is not
    // claimed when the first test already refuses.
    if (worker_.joinable() || !services_.link.beginJournal())
        return false;
    // Copied on the GUI thread before the dialog opens, so the worker uses one consistent set and
    // never touches the shared record.
    const PanelSettings settings = settings_;
    const std::optional<QString> path = askReportFile();
    if (!path) {
        // A cancelled dialog still counts as a started read-out: the flag is released and
        // finished() is emitted before this call returns true.
        end();
        return true;
    }
    worker_ = std::thread([this, path = *path, settings] {
        const Result result = run(path, settings);
        // The result is captured by value because the worker's own copy is gone once the thread
        // ends.
        ended_.post([this, result] { finish(result); });
    });
    return true;
}

std::optional<QString> JournalReadout::askReportFile() {
    QString suggested = PanelText::journalFileName + u'.' + PanelText::journalFileSuffix;
    // Refusing to replace a file reopens the dialog at the refused path; the loop ends with a
    // cancel or a usable path.
    for (;;) {
        const std::optional<QString> path = services_.desktop.chooseReportFile(suggested);
        if (!path || mayReplace(*path))
            return path;
        suggested = *path;
    }
}

bool JournalReadout::mayReplace(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists())
        return true;
    // No is the default button, so a hasty Enter keeps the existing file.
    return services_.boxes.show(PanelText::journalOverwriteCaption,
                                PanelText::journalOverwriteQuestion.arg(file.fileName()), QMessageBox::Warning,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

JournalReadout::Result JournalReadout::run(const QString& path, const PanelSettings& settings) {
    Result result;
    result.path = path;
    // True means the polling thread's open link can be used as it is; false means this run must
    // open and identify its own. Each path below calls resumePolling() once.
    const bool borrowed = services_.handOver.pausePolling();
    if (!borrowed && !openOwnLink(settings, result)) {
        services_.handOver.resumePolling();
        return result;
    }
    LockedLink link(services_.link);
    const AlarmJournal journal = JournalReader(link).read(SlaveAddress::usable(settings.nDevAddress));
    // A borrowed link stays open for the polling thread; only a port the read-out opened is closed.
    if (!borrowed)
        closeOwnLink();
    services_.handOver.resumePolling();

    // Rendering and writing come after the link is handed back, so a slow disk does not hold up
    // polling.
    const QByteArray page = JournalReport::render(journal, services_.clock);
    result.outcome = ReportFile::write(path, page, result.why) ? Outcome::Written : Outcome::NotWritten;
    return result;
}

bool JournalReadout::openOwnLink(const PanelSettings& settings, Result& result) {
    LockedLink link(services_.link);
    // Time-outs and the RS-485 mode are set before the port is opened.
    link.setTimeOuts(LinkTimeOut::nearestSane(settings.nTimeRead), LinkTimeOut::nearestSane(settings.nTimeWrite));
    link.setRs485Mode(PanelSettingsStore::rs485Mode());
    if (!link.open(settings.wComPort, settings.nSpeed, settings.nDataBits, settings.nParity, settings.nStopBits)) {
        result.outcome = Outcome::PortNotOpened;
        return false;
    }
    // An open port does not prove the right device answers, so the journal is read only after
    // identification accepts it. The identification is kept in the result for the refusal text.
    result.identification = DeviceIdentification::identify(link, SlaveAddress::usable(settings.nDevAddress));
    if (result.identification.accepted())
        return true;
    closeOwnLink();
    result.outcome = Outcome::NotIdentified;
    return false;
}

void JournalReadout::closeOwnLink() {
    LockedLink(services_.link).close();
}

void JournalReadout::finish(const Result& result) {
    // The posted result is the worker's last act, so this join waits only briefly. It also makes
    // the thread object ready for the next start().
    worker_.join();
    switch (result.outcome) {
    case Outcome::PortNotOpened: // the link library has shown its own box
        break;
    case Outcome::NotIdentified:
        services_.boxes.tell(PanelText::deviceErrorCaption, DeviceIdentification::refusalText(result.identification),
                             QMessageBox::Warning);
        break;
    case Outcome::NotWritten:
        services_.boxes.tell(PanelText::programTitle,
                             PanelText::journalNotSaved.arg(QDir::toNativeSeparators(result.path), result.why),
                             QMessageBox::Warning);
        break;
    case Outcome::Written: {
        const QString fullPath = QDir::toNativeSeparators(QFileInfo(result.path).absoluteFilePath());
        if (services_.boxes.show(PanelText::programTitle, PanelText::journalSavedQuestion.arg(fullPath),
                                 QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes)
            services_.desktop.openReport(result.path);
        break;
    }
    }
    // Called after the boxes are answered, so a second press while one is open is refused.
    end();
}

void JournalReadout::end() {
    // The flag is released before the signal, so a slot may start the next read-out at once.
    services_.link.endJournal();
    emit finished();
}

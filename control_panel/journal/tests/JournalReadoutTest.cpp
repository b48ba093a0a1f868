// The read-out of button 1104 end to end against the simulator: its own link or one borrowed from a
// polling thread, the questions around the report file, and the messages.
#include "journal/JournalDecoding.h"
#include "journal/JournalReadout.h"
#include "resources/PanelStrings.h"
#include "RelayJournal.h"
#include "ScriptedMessageBoxes.h"
#include "live/LockedLink.h"
#include "live/PanelLinkState.h"
#include "OwnerPoller.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "ScriptedDesktop.h"

#include <deque>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A small polling thread on the panel's owner of the line (OwnerPoller): one register read through the
// link lock a cycle, every 2 ms, paused while a read-out borrows the line.
class TestPoller : public OwnerPoller {
public:
    // The cycle keeps a reference to the owner, so the owner has to outlive the poller.
    explicit TestPoller(LinkOwner& owner)
        : OwnerPoller(owner, [&owner] { LockedLink(owner).read(1, 100, 3); }, 2ms) {}
};

// The read-out's hand-over through the real owner of the line, with or without a polling thread; it
// records what the read-out asked and what the poller had done by then.
class TestHandOver : public ILinkHandOver {
public:
    explicit TestHandOver(LinkOwner& owner, TestPoller* poller = nullptr) : owner_(owner), poller_(poller) {}

    // The count is taken after the owner's pausePolling() has returned, so a cycle that ends
    // during the hand-over is not mistaken for a poll during the read-out.
    bool pausePolling() override {
        ++pauses;
        const bool borrowed = owner_.pausePolling();
        if (poller_ != nullptr)
            requestsAtPause = poller_->cycles.load();
        return borrowed;
    }
    // The port state and the count are noted before the owner lets polling go on; taken
    // afterwards, the count could already include new cycles.
    void resumePolling() override {
        ++resumes;
        portOpenAtResume = dll_IsComOpen();
        if (poller_ != nullptr)
            requestsAtResume = poller_->cycles.load();
        owner_.resumePolling();
    }

    // Atomic, so the hand-over may be called on another thread than the one that checks. The two
    // counts start at different negative numbers, so comparing them as equal fails unless both
    // calls were recorded with a poller present.
    std::atomic<int> pauses{0};
    std::atomic<int> resumes{0};
    std::atomic<int> requestsAtPause{-1};
    std::atomic<int> requestsAtResume{-2};
    std::atomic<std::int32_t> portOpenAtResume{-1};

private:
    LinkOwner& owner_;
    TestPoller* poller_;
};

// A fixed moment for the report's clock, which lets whole files be compared byte for byte.
const QDateTime kMoment(QDate(2024, 5, 17), QTime(14, 30, 9));

// The journal every test relay holds: position 4, operating time 300 minutes, three valid entries.
const std::array<RelayEntry, 5> kRing = {{{31, 0, 0, 0}, {32, 1, 0, 0}, {0, 123, 0, 0}, {40, 1, 0, 0}, {1, 5, 0, 60}}};

class JournalReadoutTest : public testing::Test {
protected:
    SimulatorProcess sim;
    QTemporaryDir folder;
    ScriptedMessageBoxes boxes;
    ScriptedDesktop desktop;
    PanelLinkState link;
    PanelSettings settings = PanelSettings::defaults();
    // Built from folder, so it has to stay declared after it.
    QString reportPath = folder.filePath("event_vkp.html");

    void SetUp() override {
        setJournal(sim, 4, 1, 44, kRing);
        // A read-out that opens its own port takes the name from these settings, so this is what
        // leads it to the simulator.
        PanelSettings::setText(settings.wComPort, sim.link());
        settings.nTimeRead = 500;
        settings.nTimeWrite = 500;
    }
    // The open port belongs to the library, not to the fixture. Without this call a port left
    // open, as in the borrowed link test, would carry over into the next test.
    void TearDown() override { dll_comClose(); }

    JournalReadout::Services services(ILinkHandOver& handOver) {
        return {boxes, desktop, handOver, link, [] { return kMoment; }};
    }

    // Runs one read-out to its end; false when it did not end in time.
    bool runToEnd(JournalReadout& readout) {
        QEventLoop loop;
        // Connected before start(), so the signal cannot come before there is a receiver.
        QObject::connect(&readout, &JournalReadout::finished, &loop, &QEventLoop::quit);
        // The time limit leaves the loop with 1, while finished leaves it with 0; that is how the
        // last line tells a hang from a proper end.
        QTimer::singleShot(60s, &loop, [&loop] { loop.exit(1); });
        if (!readout.start())
            return false;
        // A read-out can end inside start(), for instance when the dialog is cancelled. Its quit()
        // then came before exec() and has no effect, so waiting would run into the time limit; the
        // loop is entered only while the journal is still running.
        return !link.journalRunning() || loop.exec() == 0;
    }

    // What the report holds for the relay's journal.
    QByteArray expectedReport() {
        // Uses the program's own decoding and rendering, so a comparison with it shows that the
        // relay's data reached the file. It does not check the arithmetic or the layout
        // themselves.
        AlarmJournal journal;
        journal.position = 4;
        journal.firmwareVersion = std::stoi(sim.command("get 203").substr(3));
        journal.operatingMinutes = 300;
        journal.deviceAddress = 1;
        // With position 4 the ring is read from entry 0, so slot i holds ring entry i.
        for (int i = 0; i < 5; ++i)
            journal.entries[i] = JournalDecoding::entry(kRing[i], 300);
        return JournalReport::render(journal, [] { return kMoment; });
    }

    // A file that cannot be opened gives a text that differs from a report, so the comparison
    // fails and shows why.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
};

// Runs the whole way twice, once for each answer to the final question; only Yes may open the
// report.
TEST_F(JournalReadoutTest, OwnLinkReadsWritesAsksAndClosesThePort) {
    const struct {
        QMessageBox::StandardButton answer;
        std::size_t opened;
    } cases[] = {{QMessageBox::Yes, 1}, {QMessageBox::No, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Both passes share one fixture, so the records of the first are cleared. The report has
        // to go as well, or the second pass would first ask whether to replace it.
        boxes.boxes.clear();
        desktop.opened.clear();
        desktop.suggestions.clear();
        QFile::remove(reportPath);
        desktop.answers = {reportPath};
        boxes.answerNext(c.answer);
        TestHandOver handOver(link);
        JournalReadout readout(services(handOver), settings);
        ASSERT_TRUE(runToEnd(readout));

        EXPECT_EQ(contents(reportPath), expectedReport());
        EXPECT_EQ(dll_IsComOpen(), 0);
        EXPECT_EQ(handOver.pauses, 1);
        EXPECT_EQ(handOver.resumes, 1);
        EXPECT_EQ(handOver.portOpenAtResume, 0); // the own port is closed before the pause ends
        EXPECT_FALSE(link.journalRunning());
        EXPECT_EQ(desktop.suggestions.front(), QStringLiteral("event_vkp.html"));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const auto& question = boxes.boxes[0];
        EXPECT_EQ(question.caption, QStringLiteral("CPL_VKP417_Lift"));
        EXPECT_EQ(question.text, QStringLiteral("Журнал аварий ВКП-417-01 сохранен в:\r\n") + reportPath +
                                     QStringLiteral("\r\n\r\nОткрыть его для просмотра?"));
        EXPECT_EQ(question.icon, QMessageBox::Question);
        EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // Qt allows widgets on the GUI thread only, so the question has to come up there wherever
        // the reading itself runs.
        EXPECT_EQ(question.thread, QCoreApplication::instance()->thread());
        EXPECT_EQ(desktop.opened.size(), c.opened);
    }
}

// A record with an address outside 1 to 247 (an old or hand-edited one) reads the journal at the default
// address: nothing goes to the broadcast (0) or to an address cut to its byte (300 is 44 on the wire).
TEST_F(JournalReadoutTest, AStoredAddressOutsideTheRangeReadsAtTheDefaultAddress) {
    // Below the range, above it and negative: 0, 300 and -1 all have to end at address 1.
    for (const std::int32_t stored : {0, 300, -1}) {
        SCOPED_TRACE(stored);
        settings.nDevAddress = stored;
        QFile::remove(reportPath);
        desktop.answers = {reportPath};
        boxes.boxes.clear();
        boxes.answerNext(QMessageBox::No);
        ASSERT_EQ(sim.command("log on"), "ok");
        TestHandOver handOver(link);
        JournalReadout readout(services(handOver), settings);
        ASSERT_TRUE(runToEnd(readout));
        ASSERT_EQ(sim.command("log off"), "ok");
        const std::vector<std::string> requests = sim.requestLog();
        EXPECT_EQ(contents(reportPath), expectedReport());
        // With an empty log the loop below would pass without checking a single request.
        ASSERT_FALSE(requests.empty());
        // The spaces around the address matter: without the last one, addr=12 or addr=100 would
        // match too.
        for (const std::string& request : requests)
            EXPECT_NE(request.find(" addr=1 "), std::string::npos) << request;
    }
}

TEST_F(JournalReadoutTest, BorrowedLinkPausesThePollingThreadAndLeavesThePortOpen) {
    // The port is opened here, ahead of the read-out, which therefore finds a line in use and
    // borrows it instead of opening its own. That is why the port must still be open at the end.
    dll_SetTimeOuts(500, 500);
    ASSERT_EQ(dll_comOpen(sim.link().toStdU16String().c_str(), 1, 0, 2, 0), 1);
    TestPoller poller(link);
    TestHandOver handOver(link, &poller);
    desktop.answers = {reportPath};
    JournalReadout readout(services(handOver), settings);
    ASSERT_TRUE(runToEnd(readout));

    EXPECT_EQ(contents(reportPath), expectedReport());
    EXPECT_EQ(handOver.requestsAtPause, handOver.requestsAtResume); // no poll request while the journal was read
    EXPECT_EQ(handOver.portOpenAtResume, 1);
    EXPECT_EQ(dll_IsComOpen(), 1);
    const int afterResume = handOver.requestsAtResume;
    // The poller goes on in its own thread at a moment the test cannot know, so the test waits for
    // the next cycle, for 20 seconds at most, instead of sleeping for a fixed time.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (poller.cycles <= afterResume && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_GT(poller.cycles, afterResume); // the polling thread went on
    EXPECT_TRUE(link.pollerRunning());
}

// Covers a relay that does not answer and one that answers with version 51, just above the 20 to
// 50 its message names. Each gets its own text, and in both cases the port is closed and the pause
// ended as after a successful read-out.
TEST_F(JournalReadoutTest, ARelayThatDoesNotIdentifyGetsItsMessageAndNoReport) {
    const struct {
        std::string fault;
        QString message;
    } cases[] = {
        {"silence", QStringLiteral("Нет связи с устройством. Подключение невозможно.")},
        {"set 203 51",
         QStringLiteral("ВНИМАНИЕ! Панель управления ВКП-417-01 не может определить подключенное устройство (v.51)"
                        "\r\n\r\nУбедитесь что подключенное устройство 'ВКП-417-01'(v.20 - v.50)\r\n\r\n"
                        "Для загрузки последней версии программы посетите сайт '") +
             PanelText::makerWebAddress + "'."},
    };
    // A silent relay is noticed only when the time-out has run out, so a short one keeps this test
    // quick.
    settings.nTimeRead = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(sim.command(c.fault), "ok");
        boxes.boxes.clear();
        desktop.answers = {reportPath};
        TestHandOver handOver(link);
        JournalReadout readout(services(handOver), settings);
        ASSERT_TRUE(runToEnd(readout));

        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка устройства"));
        EXPECT_EQ(boxes.boxes[0].text, c.message);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
        EXPECT_FALSE(QFile::exists(reportPath));
        EXPECT_EQ(dll_IsComOpen(), 0);
        EXPECT_EQ(handOver.resumes, 1);
        EXPECT_FALSE(link.journalRunning());
        // Takes the fault back, so the next case fails for its own reason alone.
        ASSERT_EQ(sim.command("normal"), "ok");
    }
}

// The clean-up counts here as much as the missing report: without the resume the polling would
// stay paused, and a journal still marked as running would make later presses do nothing.
TEST_F(JournalReadoutTest, APortThatDoesNotOpenEndsWithoutReportOrMessageOfItsOwn) {
    PanelSettings::setText(settings.wComPort, folder.filePath("no-such-port"));
    desktop.answers = {reportPath};
    TestHandOver handOver(link);
    JournalReadout readout(services(handOver), settings);
    ASSERT_TRUE(runToEnd(readout));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(QFile::exists(reportPath));
    EXPECT_EQ(handOver.resumes, 1);
    EXPECT_FALSE(link.journalRunning());
}

// Tries both kinds of busy: the running mark set from outside, then a second press during a real
// read-out.
TEST_F(JournalReadoutTest, APressWhileBusyDoesNothing) {
    TestHandOver handOver(link);
    JournalReadout readout(services(handOver), settings);
    ASSERT_TRUE(link.beginJournal()); // as a read-out that runs
    EXPECT_FALSE(readout.start());
    EXPECT_TRUE(desktop.suggestions.empty());

    link.endJournal();
    desktop.answers = {reportPath};
    QEventLoop loop;
    QObject::connect(&readout, &JournalReadout::finished, &loop, &QEventLoop::quit);
    ASSERT_TRUE(readout.start());
    // start() returns once the file is chosen, with the reading still under way; finished arrives
    // later through the event loop. This gap is where the second press falls.
    EXPECT_TRUE(link.journalRunning());
    EXPECT_FALSE(readout.start());
    QTimer::singleShot(60s, &loop, [&loop] { loop.exit(1); });
    ASSERT_EQ(loop.exec(), 0);
    // One suggestion and one pause show that the refused press neither opened a second dialog nor
    // touched the line.
    EXPECT_EQ(desktop.suggestions.size(), 1u);
    EXPECT_EQ(handOver.pauses, 1);
    EXPECT_FALSE(link.journalRunning());
}

// No answer is scripted for the dialog, which stands for cancelling it. The file is chosen before
// the line is borrowed, so polling is not paused at all.
TEST_F(JournalReadoutTest, CancellingTheDialogTouchesNoLink) {
    TestHandOver handOver(link);
    JournalReadout readout(services(handOver), settings);
    ASSERT_TRUE(runToEnd(readout));
    EXPECT_EQ(handOver.pauses, 0);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(link.journalRunning());
}

// With No the old bytes stay and the dialog comes up again; no second answer is scripted, so the
// read-out ends there. With Yes the file is replaced and the question about opening it follows.
TEST_F(JournalReadoutTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    const struct {
        QMessageBox::StandardButton answer;
        bool replaced;
    } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        {
            // The inner scope closes the file, so its bytes are on disk before the read-out looks
            // at it.
            QFile old(reportPath);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old report");
        }
        boxes.boxes.clear();
        desktop.suggestions.clear();
        desktop.answers = {reportPath};
        boxes.answerNext(c.answer);
        if (c.replaced)
            boxes.answerNext(QMessageBox::No); // the question to open the report
        TestHandOver handOver(link);
        JournalReadout readout(services(handOver), settings);
        ASSERT_TRUE(runToEnd(readout));

        ASSERT_FALSE(boxes.boxes.empty());
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Подтвердить сохранение в виде"));
        EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("event_vkp.html уже существует.\r\nЗаменить его?"));
        // No is the default, so pressing Enter without reading does not replace the file.
        EXPECT_EQ(boxes.boxes[0].defaultButton, QMessageBox::No);
        EXPECT_EQ(contents(reportPath), c.replaced ? expectedReport() : QByteArray("old report"));
        // Refusing goes back to the dialog, at the refused file.
        EXPECT_EQ(desktop.suggestions.size(), c.replaced ? 1u : 2u);
        EXPECT_EQ(desktop.suggestions.back(), c.replaced ? QStringLiteral("event_vkp.html") : reportPath);
    }
}

TEST_F(JournalReadoutTest, AReportThatCannotBeWrittenSaysSo) {
    // The parent folder does not exist, so the file cannot be created there.
    const QString path = folder.filePath("missing/event_vkp.html");
    desktop.answers = {path};
    TestHandOver handOver(link);
    JournalReadout readout(services(handOver), settings);
    ASSERT_TRUE(runToEnd(readout));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, PanelText::programTitle);
    // Only the beginning is compared, with an empty reason filled in, because the wording of the
    // reason depends on the system.
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(PanelText::journalNotSaved.arg(path, QString())))
        << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(desktop.opened.empty());
    // A failed save must not create the missing folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("missing")));
    EXPECT_FALSE(link.journalRunning());
}

} // namespace

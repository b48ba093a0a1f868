/*
 * Drives a whole panel session against a simulated relay: connecting, polling, alarms, pausing,
 * commands and closing. A test usually starts the relay, sets its registers with text commands,
 * connects, and then waits for the poller's results to reach the recorded view. What went over the
 * line is read back from WireTrace, and message boxes and password questions are recorded instead
 * of shown. The poller works beside the test's own thread, so results are awaited with waitFor,
 * while counts of requests are compared once the poller has paused or the session has
 * disconnected.
 */
#include "session/LinkMessageBridge.h"
#include "session/MainWindowControls.h"
#include "SessionFixture.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>

namespace {

using namespace MainWindowControl;

// A group is named by the first register of its request. Each longer list is the shorter one with
// further groups appended, because the comparison with a polled cycle is exact in both content and
// order.
const std::vector<int> kGroupA{100, 110, 120, 141};
const std::vector<int> kGroupsAB{100, 110, 120, 141, 130, 240};
const std::vector<int> kGroupsABC{100, 110, 120, 141, 130, 240, 150, 174, 184};

TEST_F(SessionTest, FirstCycleReadsAllGroupsThenThreeCyclesOnlyGroupA) {
    startRelay();
    ASSERT_TRUE(connectedAndPolled(6));
    session->disconnect();
    // Cycle 0 reads everything, cycles 1 to 3 only group A, and cycle 4 adds group B again. Cycle
    // 5 is not compared, since the disconnect may have ended it early.
    const auto seen = cycles();
    EXPECT_EQ(WireTrace::requests().front().reg, 203); // identification first
    EXPECT_EQ(seen[0], kGroupsABC);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i], kGroupA);
    }
    EXPECT_EQ(seen[4], kGroupsAB);
    EXPECT_EQ(view.text(connectionState), QStringLiteral("Отключен"));
    EXPECT_EQ(view.text(MainWindowControl::connectButton), QStringLiteral("Подключиться"));
}

TEST_F(SessionTest, PowerFactorsAreReadFromFirmware25On) {
    for (const auto& [firmware, readsPower] : {std::pair{24, false}, std::pair{25, true}}) {
        SCOPED_TRACE(firmware);
        // The view serves both passes, so a computation recorded in one would otherwise still be
        // there in the next.
        view.power.reset();
        startRelay({"--firmware", QString::number(firmware)});
        if (readsPower) { // firmware 24 has no power registers
            ASSERT_EQ(command("set 143 102"), "ok"); // c2 = 3 << 8 | 102 = 870
            ASSERT_EQ(command("set 144 3"), "ok");
        }
        ASSERT_TRUE(connectedAndPolled(5));
        session->disconnect();
        EXPECT_EQ(view.power.has_value(), readsPower) << "the power selectors hear only of a computation";
        if (view.power) {
            // Registers 143 and 144 belong to the second phase, so the factor appears at index 1:
            // 3 * 256 + 102 = 870.
            EXPECT_EQ(view.power->factor[1], 870);
        }
        const auto seen = cycles();
        // The last cycle is left out: the disconnect can cut it off before register 141 is
        // reached, which would look like a version that does not read it.
        for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
            const bool read141 = std::find(seen[i].begin(), seen[i].end(), 141) != seen[i].end();
            EXPECT_EQ(read141, readsPower) << "cycle " << i;
        }
        // Both versions lie below 26, the first for which the alarm reset button is shown.
        EXPECT_EQ(view.shown[alarmReset], false);
        EXPECT_EQ(view.enabled[deviceRestart], false);
    }
}

TEST_F(SessionTest, AcceptsFirmwareVersions20To50Only) {
    struct Case {
        int version;
        bool accepted;
    };
    // Both limits are tried from each side: 20 and 50 are the outermost accepted versions, 19 and
    // 51 the nearest refused ones.
    for (const Case& c : {Case{19, false}, Case{20, true}, Case{50, true}, Case{51, false}}) {
        SCOPED_TRACE(c.version);
        // The recorded boxes outlive a pass, and the checks below count them per version.
        boxes.boxes.clear();
        startRelay();
        // Register 203 is the one read for identification, so changing it here makes the relay
        // report another version without restarting it.
        ASSERT_EQ(command("set 203 " + std::to_string(c.version)), "ok");
        EXPECT_EQ(session->connect(), c.accepted);
        EXPECT_EQ(session->state().isConnected, c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(view.title, QStringLiteral("Панель Управления ВКП-417-01 - устройство ВКП-417-01 v.%1")
                                      .arg(c.version));
            EXPECT_EQ(session->state().deviceVersion, c.version);
            // Of the two accepted versions, 20 hides the reset button and 50 shows it.
            EXPECT_EQ(view.shown[alarmReset], c.version >= 26);
            // Settings and device parameters are locked for as long as the connection lasts; the
            // refused versions below find the settings available again.
            EXPECT_EQ(view.enabled[MainWindowControl::settings], false);
            EXPECT_EQ(view.enabled[deviceParameters], false);
            EXPECT_EQ(view.text(MainWindowControl::connectButton), QStringLiteral("Отключиться"));
            EXPECT_EQ(view.text(connectionState), QStringLiteral("Подключен"));
            session->disconnect();
            EXPECT_EQ(view.title, QStringLiteral("Панель Управления ВКП-417-01"));
            continue;
        }
        // A refusal gives exactly one box, and its text carries the version the relay reported.
        // The window must then be back in its disconnected state, with nothing left over from the
        // attempt.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка устройства"));
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.boxes[0].text,
                  QStringLiteral("ВНИМАНИЕ! Панель управления ВКП-417-01 не может определить подключенное устройство "
                                 "(v.%1)\r\n\r\nУбедитесь что подключенное устройство 'ВКП-417-01'(v.20 - v.50)\r\n\r\n"
                                 "Для загрузки последней версии программы посетите сайт 'http://www.tarvesk.ru'.")
                      .arg(c.version));
        EXPECT_EQ(view.text(MainWindowControl::connectButton), QStringLiteral("Подключиться"));
        EXPECT_EQ(view.text(connectionState), QStringLiteral("Отключен"));
        EXPECT_EQ(view.enabled[MainWindowControl::settings], true);
    }
}

TEST_F(SessionTest, SilentRelayRefusesTheConnection) {
    startRelay();
    ASSERT_EQ(command("silence"), "ok");
    EXPECT_FALSE(session->connect());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Нет связи с устройством. Подключение невозможно."));
    int versionReads = 0;
    for (const TracedRequest& request : WireTrace::requests())
        versionReads += request.reg == 203 ? 1 : 0;
    // Identification is tried ten times before the connection is given up, and the user still sees
    // only one box for all of them.
    EXPECT_EQ(versionReads, 10);
}

TEST_F(SessionTest, RefusedPasswordLeavesThePortClosed) {
    settings.bPassword = 1;
    // Bit 4 of the mask asks for the password on connecting; bPassword switches the questions on
    // as a whole. Both are set before the start.
    settings.nAskPassword = 1u << 4;
    startRelay();
    EXPECT_FALSE(session->connect());
    EXPECT_EQ(prompts, 1);
    // The password comes before the port is opened, so a refusal leaves no trace on the line.
    EXPECT_TRUE(WireTrace::requests().empty());
    EXPECT_EQ(dll_IsComOpen(), 0);
}

TEST_F(SessionTest, DecodesTheRelaysRegisters) {
    struct Case {
        std::vector<std::string> commands;
        int element;
        std::int32_t value;
        int label;
        const char* text;
    };
    // Registers 130 and 131 fill elements 28 and 29, and 132 with 133 form the heating value: 16
    // << 16 | 51424 = 1100000, shown as 100 %. 305 << 16 | 11520 = 20000000 is held at 11000000,
    // hence 1000 %.
    const Case cases[] = {
        {{"set 130 1000"}, 28, -80, temperature1, "К.З."},
        {{"set 130 990"}, 28, 990, temperature1, "990 *C"},
        {{"set 130 65486"}, 28, -50, temperature1, "-50 *C"},
        {{"set 130 2000"}, 28, 200, temperature1, "Обрыв"},
        {{"set 131 2000"}, 29, 300, temperature2, "Обрыв"},
        {{"set 132 16", "set 133 51424"}, 30, 100, heating, "100%"},
        {{"set 132 305", "set 133 11520"}, 30, 1000, heating, "1000%"},
        {{"set 132 0", "set 133 11000"}, 30, 1, heating, "1%"},
        {{"set 100 123"}, 0, 123, phaseCurrent1, "12.3 А"},
    };
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    // One connection serves all cases, so the later values arrive through ordinary polling and not
    // through the first full read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.front());
        for (const std::string& line : c.commands)
            ASSERT_EQ(command(line), "ok");
        // The poller may read between two commands and show a mixture of old and new words for a
        // moment. Waiting for the state and the label together passes over such values and over
        // the delay between the two.
        EXPECT_TRUE(waitFor([&] {
            return session->state().measure()[c.element] == c.value && view.text(c.label) == QString::fromUtf8(c.text);
        })) << view.text(c.label).toStdString();
    }
}

TEST_F(SessionTest, ComputesThePowerOfEachPhase) {
    struct Case {
        int low, high; // registers 141 and 142: c1 = high << 8 | low
        std::int32_t s1, p1, q1;
    };
    startRelay();
    // 10.0 A and 220 V make 2200 VA, stored in tenths as 220, so only the factor changes from case
    // to case.
    ASSERT_EQ(command("set 100 100"), "ok");
    ASSERT_EQ(command("set 114 220"), "ok");
    ASSERT_TRUE(connectedAndPolled());
    // 3 << 8 | 0x20 = 800 splits 220 into 176 active and 132 reactive; 3 << 8 | 0xE8 = 1000 makes
    // it all active, and 0 all reactive.
    for (const Case& c : {Case{0x20, 3, 220, 176, 132}, Case{0xE8, 3, 220, 220, 0}, Case{0, 0, 220, 0, 220}}) {
        SCOPED_TRACE(c.high << 8 | c.low);
        ASSERT_EQ(command("set 141 " + std::to_string(c.low)), "ok");
        ASSERT_EQ(command("set 142 " + std::to_string(c.high)), "ok");
        EXPECT_TRUE(waitFor([&] {
            // The values are taken once per check, so that the four elements compared come from
            // the same call.
            const auto m = session->state().measure();
            return m[34] == c.s1 && m[37] == c.p1 && m[40] == c.q1 && m[43] == (c.high << 8 | c.low) / 10;
        }));
    }
}

TEST_F(SessionTest, RelayAlarmIsListedWithItsValue) {
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    ASSERT_EQ(command("alarm 1 123"), "ok");
    // Alarm number 1 occupies bit 0 of the mask, and its raw value 123 is formatted like a phase
    // current, 12.3 A.
    ASSERT_TRUE(waitFor([&] { return !view.rows.empty(); }));
    EXPECT_EQ(view.rows[0].number, QStringLiteral("1"));
    EXPECT_EQ(view.rows[0].code, QStringLiteral("Ai^"));
    EXPECT_EQ(view.rows[0].value, QStringLiteral("12.3 А"));
    EXPECT_TRUE(view.lamps[alarmLamp]);
    EXPECT_TRUE(session->state().alarmMask & 1u);

    session->resetAlarms(); // firmware 30: command 55 ends the alarm
    EXPECT_TRUE(boxes.boxes.empty());
    // The row and the mask bit are not cleared by the call itself: they go when the poller finds
    // the alarm ended, so both are awaited.
    EXPECT_TRUE(waitFor([&] { return view.rows.empty() && session->state().alarmMask == 0; }));
    bool wrote55 = false;
    // The reset goes out as a single-register write (function 6) of 55 to register 237. The trace
    // is searched because polling requests surround it.
    for (const TracedRequest& request : WireTrace::requests())
        wrote55 |= request.function == 6 && request.reg == 237 && request.value == 55;
    EXPECT_TRUE(wrote55);
}

TEST_F(SessionTest, ZeroRatedCurrentListsNoStartAndKeepsTheScales) {
    startRelay();
    // Register 150 holds the rated current. It belongs to group C, which the first cycle reads, so
    // it is set before connecting.
    ASSERT_EQ(command("set 150 0"), "ok");
    ASSERT_TRUE(connectedAndPolled());
    ASSERT_TRUE(waitFor([&] { return view.rowNumbers().contains("32"); }));
    EXPECT_EQ(view.rows[0].value, QStringLiteral("Нет"));
    // Row 32, bit 31 of the mask, reports a condition and not an alarm of the relay, so the lamp
    // stays dark. A scale computed from 0 would have no length, and the bar therefore keeps its
    // default of 6300.
    EXPECT_FALSE(view.lamps[alarmLamp]);
    EXPECT_EQ(view.barRange[phaseCurrentBar1], 6300);
    EXPECT_EQ(session->state().alarmMask, 1u << 31);
}

TEST_F(SessionTest, RatedCurrentSetsTheCurrentScales) {
    startRelay();
    ASSERT_EQ(command("set 150 20"), "ok");
    ASSERT_EQ(command("set 153 30"), "ok");
    ASSERT_EQ(command("set 174 150"), "ok");
    ASSERT_EQ(command("set 177 400"), "ok");
    ASSERT_TRUE(connectedAndPolled());
    // Bars count in tenths of an ampere: a rated current of 20 puts the mark at 20 * 10 = 200 and
    // the full scale at 20 * 15 = 300. Registers 177 and 174 give the upper and lower voltage
    // marks, 153 the averaging time.
    EXPECT_EQ(view.barRange[phaseCurrentBar2], 300);
    EXPECT_EQ(view.barMarks[phaseCurrentBar2], (RecordingView::Marks{200, 0}));
    EXPECT_EQ(view.barRange[negativeCurrentBar], 300);
    EXPECT_EQ(view.barMarks[lineVoltageBar3], (RecordingView::Marks{400, 150}));
    EXPECT_EQ(view.text(averagingTime), QStringLiteral("30 сек"));
    EXPECT_TRUE(view.rows.empty());
}

TEST_F(SessionTest, LostLinkIsListedOnceAndLeavesWhenTheRelayAnswers) {
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    ASSERT_EQ(command("silence"), "ok");
    // The loss of the link is judged in tick(), which the test calls itself. The short sleep
    // between calls gives the poller time to finish requests, so that ticks do not simply run
    // ahead of it.
    const auto ticking = [&](const std::function<bool()>& condition) {
        return waitFor([&] {
            session->tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return condition();
        });
    };
    ASSERT_TRUE(ticking([&] { return view.rowNumbers().contains("15"); }));
    // Further ticks with the link still down must not list the loss a second time. The events are
    // processed first, since a duplicate could still be waiting in the queue.
    for (int i = 0; i < 20; ++i)
        session->tick();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.rowNumbers(), QStringList{"15"});
    EXPECT_EQ(view.rows[0].name, QStringLiteral("Дистанционное управление"));
    EXPECT_EQ(view.rows[0].value, QString());
    EXPECT_TRUE(view.lamps[alarmLamp]);
    EXPECT_EQ(view.activity, LinkActivity::Failing);
    // Row 15 is bit 14, and it stands alone.
    EXPECT_EQ(session->state().alarmMask, 1u << 14);

    ASSERT_EQ(command("normal"), "ok");
    EXPECT_TRUE(ticking([&] { return view.rows.empty() && session->state().alarmMask == 0; }));
    EXPECT_EQ(view.activity, LinkActivity::Working);
    // Once the relay answers, the grace is back at its full value, so a later loss is not reported
    // sooner than the first.
    EXPECT_EQ(session->linkGrace(), PanelSession::kLinkGrace);
}

TEST_F(SessionTest, PauseAndResumeFollowTheRequest) {
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    PanelLinkState& state = session->state();
    // The pause is requested from a second thread, so that this one can go on running waitFor
    // until the poller has stopped and the text has changed.
    std::thread readOut([&] { EXPECT_TRUE(state.pausePolling()); }); // a read-out borrows the line
    ASSERT_TRUE(waitFor([&] { return !state.pollerRunning() && view.text(connectionState) == "Ожидание"; }));
    readOut.join();
    // The line is the borrower's now: only its own requests go out, however many cycles the poller (1 ms
    // interval) would have run meanwhile.
    const std::size_t requests = WireTrace::requests().size();
    LockedLink borrowed(state);
    constexpr int kBorrowedReads = 5;
    for (int i = 0; i < kBorrowedReads; ++i)
        ASSERT_TRUE(borrowed.read(static_cast<std::uint32_t>(settings.nDevAddress), 203).ok);
    const std::vector<TracedRequest> seen = WireTrace::requests();
    // The count must match exactly: one poll slipping in between the borrowed reads would make it
    // larger.
    ASSERT_EQ(seen.size(), requests + kBorrowedReads);
    for (std::size_t i = requests; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].reg, 203);
    state.resumePolling();
    EXPECT_TRUE(waitFor([&] { return state.pollerRunning() && view.text(connectionState) == "Подключен"; }));
    EXPECT_TRUE(waitFor([&] { return WireTrace::requests().size() > requests; }));
}

TEST_F(SessionTest, DisconnectWhilePausedEndsThePoller) {
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    PanelLinkState& state = session->state();
    // The pause leaves the poller waiting for a resume, which is the state the disconnect has to
    // end it from.
    std::thread readOut([&] { EXPECT_TRUE(state.pausePolling()); }); // a read-out borrows the line
    ASSERT_TRUE(waitFor([&] { return !state.pollerRunning(); }));
    readOut.join();
    session->disconnect(); // returns once the poller has ended
    const std::size_t requests = WireTrace::requests().size();
    // A resume that arrives after the disconnect must not bring polling back.
    state.resumePolling();
    QElapsedTimer quiet;
    quiet.start();
    // This wait is for time, not for a result: it keeps running for 300 ms, long enough for a
    // revived poller to show itself in the trace.
    waitFor([&] { return quiet.elapsed() > 300; });
    EXPECT_EQ(WireTrace::requests().size(), requests);
    EXPECT_FALSE(state.pollerRunning());
    EXPECT_EQ(view.text(connectionState), QStringLiteral("Отключен"));
}

TEST_F(SessionTest, NewAddressTakesEffectWithTheNextCycle) {
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    session->setAddress(12);
    EXPECT_EQ(settings.nDevAddress, 12);
    // Requests are counted, not answers, so it does not matter whether a relay replies at address
    // 12. Five are more than the four requests of a short cycle.
    ASSERT_TRUE(waitFor([&] {
        const auto all = WireTrace::requests();
        return std::count_if(all.begin(), all.end(), [](const TracedRequest& r) { return r.address == 12; }) >= 5;
    }));
    session->disconnect();
    const auto all = WireTrace::requests();
    const auto first = std::find_if(all.begin(), all.end(), [](const TracedRequest& r) { return r.address == 12; });
    // Register 100 opens a cycle, so finding it first shows that the cycle under way was finished
    // with the old address. From there on no request may go back to it.
    EXPECT_EQ(first->reg, 100);
    EXPECT_TRUE(std::all_of(first, all.end(), [](const TracedRequest& r) { return r.address == 12; }));
}

// An address outside 1 to 247 in the record, stored before the start (an old or hand-edited record) or put
// there later, never reaches the line: identification, polls, the alarm reset and the restart all go to the
// default address. 0 would reach every relay of the line, 300 would be slave 44 on the wire.
TEST_F(SessionTest, AnAddressOutsideTheRangeInTheRecordIsNeverUsedForARequest) {
    for (const std::int32_t stored : {0, 300, 2147483647, -1}) {
        SCOPED_TRACE(stored);
        settings.nDevAddress = stored;
        startRelay(); // a relay of its own: the restart below restarts it
        EXPECT_EQ(settings.nDevAddress, 1) << "the field shows the address in use";
        // The start has just replaced the stored value by 1, so it is put back to cover a record
        // that changes after the start as well.
        settings.nDevAddress = stored;
        ASSERT_TRUE(connectedAndPolled());
        session->resetAlarms();
        // The restart asks for confirmation, and without this answer no restart command would go
        // out to be checked.
        boxes.answerNext(QMessageBox::Yes);
        session->restartDevice();
        session->disconnect();
        // Both commands must be found in the trace first; otherwise the address check could pass
        // without having seen a single write.
        const std::vector<TracedRequest> requests = WireTrace::requests();
        EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const TracedRequest& r) {
            return r.function == 6 && r.value == PanelSession::kResetCommand;
        }));
        EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const TracedRequest& r) {
            return r.function == 6 && r.value == PanelSession::kRestartCommand;
        }));
        for (const TracedRequest& request : requests)
            EXPECT_EQ(request.address, 1) << "register " << request.reg;
        // The same values are refused when they are entered as a new address.
        EXPECT_FALSE(session->setAddress(stored));
    }
}

TEST_F(SessionTest, ResetRefusedByTheRelayShowsItsError) {
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    // The relay is made to answer with an error only after polling works, so the connection itself
    // succeeds and the refusal meets the reset.
    ASSERT_EQ(command("exception 4"), "ok");
    session->resetAlarms();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Ошибка сброса ошибок.\r\nВозможные причины: произошла ошибка во "
                                                  "время записи \r\nили устройство не поддерживает данную функцию"));
}

TEST_F(SessionTest, ResetOnFirmware25OnlyHidesItsButton) {
    startRelay({"--firmware", "25"});
    ASSERT_TRUE(connectedAndPolled());
    // The button is hidden on this version, so it is shown by hand to make the hiding visible.
    view.shown[alarmReset] = true;
    session->resetAlarms();
    EXPECT_FALSE(view.shown[alarmReset]);
    // Function 6 is the write of a single register; its absence shows that no reset command was
    // sent.
    for (const TracedRequest& request : WireTrace::requests())
        EXPECT_NE(request.function, 6);
}

TEST_F(SessionTest, RestartAsksFirstAndPausesTheWindow) {
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    boxes.answerNext(QMessageBox::No);
    session->restartDevice();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ВНИМАНИЕ"));
    EXPECT_EQ(boxes.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // Counts afresh from the trace on each call, so the same check serves before and after the
    // confirmation.
    const auto writes = [] {
        const auto all = WireTrace::requests();
        return std::count_if(all.begin(), all.end(), [](const TracedRequest& r) { return r.function == 6; });
    };
    // Answering No sends nothing and leaves the window usable.
    EXPECT_EQ(writes(), 0);
    EXPECT_TRUE(view.windowEnabled);

    boxes.answerNext(QMessageBox::Yes);
    session->restartDevice();
    EXPECT_GE(writes(), 1);
    EXPECT_FALSE(view.windowEnabled);
    // The window comes back by itself after a while, which is why this wait has a limit of its
    // own.
    EXPECT_TRUE(waitFor([&] { return view.windowEnabled; }, 10000));
}

TEST_F(SessionTest, ConfiguratorRunsOnceAtATime) {
    const QString dir = testenv::home() + "/configurator-test";
    QDir().mkpath(dir);
    const QString program = dir + "/configurator";
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho started >> '%1/starts'\nwhile [ ! -e '%1/stop' ]; do sleep 0.05; done\n")
                     .arg(dir)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    settings.bPassword = 1;
    // Bit 3 of the mask guards the configurator, as bit 4 does the connection.
    settings.nAskPassword = 1u << 3;
    makeSession(program);
    // Each complete line is one start; a file that does not exist yet counts as none.
    const auto starts = [&] {
        QFile file(dir + "/starts");
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    session->startConfigurator(); // the password is asked and refused
    EXPECT_EQ(prompts, 1);
    settings.bPassword = 0;
    session->startConfigurator();
    ASSERT_TRUE(waitFor([&] { return starts() == 1; }));
    session->startConfigurator();
    // The password is demanded again while the program runs: if the running check came after the
    // question, prompts would rise to 2.
    settings.bPassword = 1;
    session->startConfigurator(); // still running: nothing, not even the question
    EXPECT_EQ(prompts, 1);
    settings.bPassword = 0;
    // Opening the file for writing creates it, which is all the script looks for.
    QFile(dir + "/stop").open(QIODevice::WriteOnly);
    // A configurator started here sees the stop mark and ends at once, so the next pass may start another
    // before this one has counted the second start.
    ASSERT_TRUE(waitFor([&] {
        session->startConfigurator();
        return starts() >= 2;
    }));
    QFile::remove(dir + "/stop");
    QFile(dir + "/stop").open(QIODevice::WriteOnly);
}

TEST_F(SessionTest, LinkBoxOfThePollerNeverBlocksADisconnect) {
    LinkMessageBridge::install(boxes);
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    // Shared between the two threads, hence atomic.
    std::atomic<bool> raising{false};
    std::atomic<bool> returned{false};
    // As the library does when its re-open fails inside a call: the box is raised under linkLock.
    std::thread poller([&] {
        const auto lock = session->state().lockLink();
        // Set only once the lock is held, so the disconnect below is certain to start while the
        // other thread is inside the critical section or already past it.
        raising = true;
        LinkMessageBridge::deliver(u"Ошибка COM", u"Невозможно открыть COM порт.");
        returned = true;
    });
    while (!raising)
        std::this_thread::yield();
    // If delivering the box waited for the GUI thread, each thread would now wait for the other:
    // this one for linkLock, the other for an event loop that does not run.
    session->disconnect(); // takes linkLock on the GUI thread without running any event
    poller.join();
    EXPECT_TRUE(returned);
    // The box was only queued, and it appears when waitFor runs the events.
    EXPECT_TRUE(waitFor([&] { return boxes.boxes.size() == 1; }));
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка COM"));
    // The bridge was given this test's boxes, so it is taken down before they go.
    LinkMessageBridge::uninstall();
}

TEST_F(SessionTest, ClosingWhileTheRelayIsSilentEndsWithinOneRequest) {
    settings.nTimeRead = 300;
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    ASSERT_EQ(command("silence"), "ok");
    // By now a request has failed for lack of an answer, so the close meets a poller that is
    // working against a silent relay.
    ASSERT_TRUE(waitFor([&] { return session->state().linkOk == 0; }));
    QElapsedTimer closing;
    closing.start();
    session->shutdown();
    // The bound is 3 * 300 + 2000 = 2900 ms, room for a few read budgets and some slack.
    EXPECT_LT(closing.elapsed(), 3 * 300 + 2000);
    EXPECT_FALSE(session->state().pollerRunning());
    EXPECT_EQ(dll_IsComOpen(), 0);
}

// Whatever the stored budgets, the request in progress is cut short: the close does not wait for it.
TEST_F(SessionTest, ClosingWithTheLongestBudgetsWhileTheRelayIsSilentEndsAtOnce) {
    // The largest 32-bit values: a close that waited for such a budget to run out would not return
    // within the test.
    settings.nTimeRead = 4294967295u;
    settings.nTimeWrite = 4294967295u;
    startRelay();
    ASSERT_TRUE(connectedAndPolled());
    ASSERT_EQ(command("silence"), "ok");
    // A request with this budget may not fail in any useful time, so there is no lost link to wait
    // for as in the test above.
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the poller waits inside a request now
    QElapsedTimer closing;
    closing.start();
    session->shutdown();
    EXPECT_LT(closing.elapsed(), 2000);
    EXPECT_FALSE(session->state().pollerRunning());
    EXPECT_EQ(dll_IsComOpen(), 0);
}

} // namespace

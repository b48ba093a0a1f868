// Commands through the broker, carried out on a relay of the simulator between two cycles of its watch:
// what is answered, in which order, and what reaches the relay.
#include "RelayWatch.h"
#include "live/LineLink.h"
#include "live/LinkOwner.h"
#include "RemoteCommands.h"
#include "MonitorStrings.h"
#include "VKP417DLL.h"

#include "QStringPrinter.h"
#include "SimulatorProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using CommandResult::Reason;

// Hands the relay's turn between two cycles to the commands; nothing else.
class CommandSink : public IRelaySink {
public:
    explicit CommandSink(RemoteCommands& commands) : commands_(commands) {}
    void availability(const RelayConfig&, bool) override {}
    void identified(const RelayConfig&, const QString&) override {}
    void cycleDone(const RelayConfig&, const RelayReading&, const std::vector<RelayReading::AlarmChange>&) override {}
    // The watch calls this from within poll(), so a waiting command is carried out, and its
    // outcome answered, before poll() returns to the test.
    void betweenCycles(const RelayConfig& relay, const CommandTarget& target) override {
        commands_.carryOut(relay, target);
    }

private:
    // Not owned: the commands must outlive the sink, which is why the fixture declares them before
    // it.
    RemoteCommands& commands_;
};

// One message published by RemoteCommands. A payload that is not a JSON object leaves json empty,
// and the checks on its fields then fail.
struct Answer {
    QString topic;
    QJsonObject json;
};

// Relay 1 (firmware 26) and relay 2 (firmware 25) on one line of the simulator, each with a watch.
class RemoteCommandsTest : public ::testing::Test {
protected:
    // The order of the members matters. The owner is built on the line and the link on the owner,
    // and the watches use the link, the catalog and the sink. Members are destroyed in reverse, so
    // the watches go first and the simulator last.
    SimulatorProcess sim_{{"--relay", "1:VKP417L:26", "--relay", "2:VKP417L:25"}};
    LineLink line_;
    LinkOwner owner_{line_};
    LockedLink link_{owner_};
    RelayCatalog catalog_ = RelayCatalog::load(VKP_PLUGIN_DIR);
    MonitorConfig config_;
    std::vector<Answer> answers_;
    std::unique_ptr<RemoteCommands> commands_;
    std::unique_ptr<CommandSink> sink_;
    std::vector<std::unique_ptr<RelayWatch>> watches_;

    // Tests that loop over cases call this again to get the prefix, the user and the relays back
    // to their defaults. It leaves answers_ as it is, so those loops clear it themselves.
    void SetUp() override {
        config_.broker.prefix = "lifts";
        config_.broker.user = "agent";
        LineConfig line;
        line.id = "east";
        line.relays = {RelayConfig{"lift1", 1, "Лифт 1", {}}, RelayConfig{"lift2", 2, "Лифт 2", {}}};
        // Both relays may take both commands by default; a test that needs less narrows the list
        // before startCommands().
        for (RelayConfig& relay : line.relays)
            relay.commands = {RemoteCommand::Reset, RemoteCommand::Restart};
        config_.lines = {line};
        constexpr std::int32_t kSpeed = 0, kDataBits = 0, kParity = 2, kStopBits = 1;
        const std::u16string port = sim_.link().toStdU16String();
        ASSERT_TRUE(link_.open(port.c_str(), kSpeed, kDataBits, kParity, kStopBits));
    }

    // The reference points into config_.lines, so it must not be kept across a SetUp(), which
    // assigns the lines anew.
    RelayConfig& relay(int index) { return config_.lines[0].relays[static_cast<std::size_t>(index)]; }

    // After any change of the config.
    void startCommands() {
        // The old watches were built on the old sink, and that one refers to the old commands.
        // They have to go before either is replaced.
        watches_.clear();
        // Each answer is appended as it is published, so the order of answers_ is the order in
        // which the commands were answered.
        commands_ = std::make_unique<RemoteCommands>(config_, [this](const QString& topic, const QByteArray& payload) {
            answers_.push_back({topic, QJsonDocument::fromJson(payload).object()});
        });
        sink_ = std::make_unique<CommandSink>(*commands_);
        // Built in the order of the config, so watches_[i] belongs to relay(i), whose address on
        // the line is i + 1.
        for (const RelayConfig& r : config_.lines[0].relays)
            watches_.push_back(std::make_unique<RelayWatch>(r, link_, *sink_, catalog_, [] { return false; }));
    }
    // Stands in for the broker: hands over the payload as if it had arrived on the relay's command
    // topic. The prefix is the one set in SetUp().
    void send(const QString& relayId, const QByteArray& payload) {
        commands_->receive("lifts/" + relayId + "/command", payload);
    }
    // Gives for example {"id":"op-1","command":"reset"}. Nothing is escaped, so an id or a name
    // with a quote in it would not make valid JSON.
    static QByteArray command(const char* id, const char* name) {
        return QStringLiteral(R"({"id":"%1","command":"%2"})").arg(id, name).toUtf8();
    }
    // The results, in order, as "result" or "result:reason".
    std::vector<QString> results() const {
        std::vector<QString> seen;
        // An answer with the result "refused" and the reason "busy" becomes "refused:busy"; one
        // without a reason stays "accepted" or "done".
        for (const Answer& a : answers_)
            seen.push_back(a.json["result"].toString() +
                           (a.json.contains("reason") ? ':' + a.json["reason"].toString() : QString()));
        return seen;
    }
    // The writes to the command register that reached relay `address` while `action` ran.
    std::vector<std::string> commandWrites(int address, const std::function<void()>& action) {
        // Reads the log once and drops the result, so that requests from before the action are not
        // counted as its own.
        sim_.requestLog();
        EXPECT_EQ(sim_.command("log on"), "ok");
        action();
        EXPECT_EQ(sim_.command("log off"), "ok");
        std::vector<std::string> writes;
        // The space at the end belongs to the search: without it a longer register number that
        // starts with 237 would match too. The space after the address does the same for addr=1
        // and addr=10.
        const std::string wanted = "addr=" + std::to_string(address) + " fn=6 reg=237 ";
        for (const std::string& line : sim_.requestLog())
            if (line.find(wanted) != std::string::npos)
                writes.push_back(line);
        return writes;
    }
    // Reads two registers of the relay and joins the replies, so a relay with no alarm gives "ok 0
    // ok 0". Both halves count, as an alarm may show in either.
    std::string alarmWord(int address) {
        const std::string at = "@" + std::to_string(address) + " get ";
        return sim_.command(at + "241") + " " + sim_.command(at + "242");
    }
};

TEST_F(RemoteCommandsTest, AnAllowedResetIsAcceptedThenDoneAndResetsTheRelay) {
    startCommands();
    watches_[0]->poll(); // identified, answering
    ASSERT_EQ(sim_.command("alarm 1 150"), "ok");
    const std::string alarmed = alarmWord(1);
    // Proves that the alarm is there to begin with. Otherwise the check for zeros after the reset
    // would pass even if the reset did nothing.
    ASSERT_NE(alarmed, "ok 0 ok 0");

    send("lift1", command("op-1", "reset"));
    ASSERT_EQ(results(), std::vector<QString>{"accepted"}) << "queued, not yet carried out";
    // The write is caused by the poll, not by send(), so only the poll needs to run under the log.
    const auto writes = commandWrites(1, [&] { watches_[0]->poll(); });
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_NE(writes[0].find("value=55 answer=reply"), std::string::npos) << writes[0];
    EXPECT_EQ(alarmWord(1), "ok 0 ok 0");
    EXPECT_EQ(results(), (std::vector<QString>{"accepted", "done"}));
    for (const Answer& a : answers_) {
        EXPECT_EQ(a.topic, "lifts/lift1/command/result");
        EXPECT_EQ(a.json["id"].toString(), "op-1");
        EXPECT_EQ(a.json["command"].toString(), "reset");
        EXPECT_EQ(a.json["relay"].toString(), "lift1");
    }
}

TEST_F(RemoteCommandsTest, RefusesWhatTheRulesDoNotLetThrough) {
    struct Case {
        const char* what;
        std::function<void()> configure;
        int relayIndex;
        const char* command;
        bool pollFirst; // the relay has answered before the command comes
        std::vector<QString> expected;
    };
    // The first three cases are settled by the config alone and refused on receipt, so they give a
    // single result. The last two depend on the relay itself: the command is accepted into the
    // queue first and gets its refusal as a second answer.
    const Case cases[] = {
        {"command not allowed for the relay", [&] { relay(0).commands = {RemoteCommand::Reset}; }, 0, "restart",
         true, {"refused:not_allowed"}},
        {"no command allowed", [&] { relay(0).commands.clear(); }, 0, "reset", true, {"refused:not_allowed"}},
        {"monitor without a user", [&] { config_.broker.user.clear(); }, 0, "reset", true,
         {"refused:not_authenticated"}},
        {"firmware 25", [] {}, 1, "reset", true, {"accepted", "refused:firmware_too_old"}},
        {"relay not answering yet", [] {}, 0, "reset", false, {"accepted", "refused:relay_lost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before did to the config. Without it the user cleared in the third
        // case would get the fourth one refused as not authenticated, and the firmware rule would
        // not be reached.
        SetUp();
        c.configure();
        answers_.clear();
        startCommands();
        RelayWatch& watch = *watches_[static_cast<std::size_t>(c.relayIndex)];
        if (c.pollFirst)
            watch.poll();
        // The sending is logged as well as the poll, so a write made at either moment would be
        // found. The relay at index 0 has address 1.
        const auto writes = commandWrites(c.relayIndex + 1, [&] {
            send(relay(c.relayIndex).id, command("x", c.command));
            watch.poll();
        });
        EXPECT_TRUE(writes.empty()) << "a refused command reached the relay";
        EXPECT_EQ(results(), c.expected);
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // answered.
        ASSERT_FALSE(answers_.empty());
        EXPECT_EQ(answers_.back().json["id"].toString(), "x");
        EXPECT_FALSE(answers_.back().json["text"].toString().isEmpty());
    }
}

TEST_F(RemoteCommandsTest, WithoutAUserOnlyAnExplicitSettingLetsCommandsThrough) {
    config_.broker.user.clear();
    // The same missing user gets a command refused in the cases above; this setting is the one
    // difference that lets it through here.
    config_.broker.allowUnauthenticatedCommands = true;
    startCommands();
    watches_[0]->poll();
    send("lift1", command("u", "reset"));
    watches_[0]->poll();
    EXPECT_EQ(results(), (std::vector<QString>{"accepted", "done"}));
}

TEST_F(RemoteCommandsTest, ARelayThatDoesNotTakeTheWriteFailsWithTheLinksCode) {
    struct Case {
        const char* fault;
        const char* reason;
        std::int32_t code;
    };
    // Each fault pairs the reason in the answer with the link's result code, which the answer
    // carries as "code".
    const Case cases[] = {
        {"silence", "no_answer", PanelLinkResult::noReply},
        {"set 193 0", "link_error", PanelLinkResult::exception}, // commands from the line switched off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        SetUp();
        answers_.clear();
        startCommands();
        watches_[0]->poll();
        // The fault comes after a good cycle. The relay then counts as answering, and the command
        // gets as far as the write instead of being refused as relay_lost.
        ASSERT_EQ(sim_.command(c.fault), "ok");
        send("lift1", command("f", "reset"));
        watches_[0]->poll();
        ASSERT_EQ(results(), (std::vector<QString>{"accepted", QStringLiteral("failed:") + c.reason}));
        EXPECT_EQ(answers_.back().json["code"].toInt(), c.code);
        // One simulator serves both cases and SetUp() does not restart it, so the silence has to
        // end before the next case polls the relay.
        ASSERT_EQ(sim_.command("normal"), "ok");
    }
}

// A flood is refused beyond a few waiting commands; those that waited are carried out in order.
TEST_F(RemoteCommandsTest, AFloodIsRefusedBeyondTheQueue) {
    startCommands();
    watches_[0]->poll();
    // Has to be greater than RelayCommands::kLimit, or no command would be refused and the busy
    // branch would go unchecked.
    constexpr int kSent = 50;
    for (int i = 0; i < kSent; ++i)
        send("lift1", command(std::to_string(i).c_str(), "reset"));
    ASSERT_EQ(answers_.size(), std::size_t(kSent));
    for (int i = 0; i < kSent; ++i) {
        SCOPED_TRACE(i);
        // No poll runs while the commands are sent, so no place in the queue comes free: the first
        // kLimit are accepted and the rest refused.
        const bool queued = i < int(RelayCommands::kLimit);
        EXPECT_EQ(answers_[std::size_t(i)].json["result"].toString(), queued ? "accepted" : "refused");
        if (!queued) {
            EXPECT_EQ(answers_[std::size_t(i)].json["reason"].toString(), "busy");
        }
    }
    // Drops the answers given on receipt, so that from here on answers_[i] is the outcome of the
    // command with id i.
    answers_.clear();
    const auto writes = commandWrites(1, [&] { watches_[0]->poll(); });
    // A single turn between two cycles empties the whole queue, with one write for each command
    // that waited.
    EXPECT_EQ(writes.size(), RelayCommands::kLimit);
    ASSERT_EQ(answers_.size(), RelayCommands::kLimit);
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        EXPECT_EQ(answers_[i].json["id"].toString(), QString::number(i));
        EXPECT_EQ(answers_[i].json["result"].toString(), "done");
    }
}

TEST_F(RemoteCommandsTest, NothingElseReachesARelayRightAfterItsRestart) {
    startCommands();
    watches_[0]->poll();
    send("lift1", command("r", "restart"));
    send("lift1", command("s", "reset"));
    const auto writes = commandWrites(1, [&] { watches_[0]->poll(); });
    // Both commands wait when the poll begins. The restart, sent first, is written; the reset
    // behind it is answered with "restarting" in the same turn and does not reach the relay.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_NE(writes[0].find("value=88"), std::string::npos) << writes[0];
    EXPECT_EQ(results(), (std::vector<QString>{"accepted", "accepted", "done", "refused:restarting"}));
}

// What still waits when the lines have stopped is refused, and so is what comes after: no command is left
// without its outcome.
TEST_F(RemoteCommandsTest, AStopRefusesWhatWaitsAndWhatComesAfter) {
    startCommands();
    watches_[0]->poll();
    send("lift1", command("w", "reset"));
    // Answers the waiting command at once, without a poll, and changes how later ones are
    // received: "late" is refused straight away and not accepted first.
    commands_->refuseWaiting();
    send("lift1", command("late", "reset"));
    // The poll shows that the refused command has also left the queue: the watch still gives the
    // commands their turn, and nothing is written.
    const auto writes = commandWrites(1, [&] { watches_[0]->poll(); });
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(results(), (std::vector<QString>{"accepted", "refused:stopping", "refused:stopping"}));
    EXPECT_EQ(answers_[1].json["id"].toString(), "w");
    EXPECT_EQ(answers_[2].json["id"].toString(), "late");
}

TEST_F(RemoteCommandsTest, AnswersABadRequestAndLeavesOtherRelaysAlone) {
    relay(1).commands.clear();
    startCommands();
    EXPECT_EQ(commands_->subscription(), "lifts/+/command");
    // Valid JSON without an id. It is still answered, with a null id, as there is none to send
    // back.
    send("lift1", "{\"command\":\"reset\"}");
    ASSERT_EQ(results(), std::vector<QString>{"refused:bad_id"});
    EXPECT_TRUE(answers_[0].json["id"].isNull());
    answers_.clear();
    // Another monitor with the same prefix may watch that relay: no answer from this one.
    send("lift9", command("z", "reset"));
    // The topic for results starts like a command topic. Taking it for one would make the monitor
    // react to its own answers.
    commands_->receive("lifts/lift1/command/result", command("z", "reset"));
    EXPECT_TRUE(answers_.empty());
    // Lists the commands the config allows for the relay; the second relay had its list cleared at
    // the top of the test.
    EXPECT_EQ(commands_->offered(relay(0)), (std::vector<RemoteCommand>{RemoteCommand::Reset, RemoteCommand::Restart}));
    EXPECT_TRUE(commands_->offered(relay(1)).empty());

    // This was the last relay with commands, as the other one was cleared at the start.
    relay(0).commands.clear();
    startCommands();
    EXPECT_TRUE(commands_->subscription().isEmpty()) << "no relay takes commands: nothing to listen to";
}

} // namespace

// A relay's journal watched against the simulator: what its sink gets from each read, and what its file keeps.
#include "JournalMessages.h"
#include "JournalWatch.h"

#include "PolledLine.h"
#include "QStringPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives JournalWatch against the relay simulator and looks at what each read hands to the sink
// and what the journal file carries over. Commands to the simulator raise alarms or make some of
// its addresses fail, watch() builds a JournalWatch on the fixture's line and file, and
// JournalSink stores the news in order of arrival. Building a second watch on the same file plays
// a restart. freshCodes() looks at the last news and needs at least one, so a test has to know
// that a read was delivered before calling it.
class JournalSink : public IRelaySink {
public:
    std::vector<JournalNews> reads;

    void availability(const RelayConfig&, bool) override {}
    void identified(const RelayConfig&, const QString&) override {}
    void cycleDone(const RelayConfig&, const RelayReading&, const std::vector<RelayReading::AlarmChange>&) override {}
    void journalRead(const RelayConfig&, const JournalNews& news) override { reads.push_back(news); }

    std::vector<int> freshCodes() const {
        std::vector<int> codes;
        for (const JournalEntry& entry : reads.back().fresh)
            codes.push_back(entry.code);
        return codes;
    }
};

class JournalWatchTest : public ::testing::Test {
protected:
    PolledLine line_;
    QTemporaryDir dir_;
    RelayConfig relay_{"lift1", 1, QStringLiteral("Лифт 1"), {}};
    JournalSink sink_;

    void SetUp() override {
        ASSERT_TRUE(line_.open());
        relay_.journalFile = dir_.filePath("lift1/journal.json");
        // No interval, so the passing of time alone does not make a complete read due again.
        relay_.journalInterval = 0;
    }
    std::unique_ptr<JournalWatch> watch() {
        // The last argument is asked whether to stop; here the answer is no, and the stop test
        // passes its own.
        return std::make_unique<JournalWatch>(relay_, line_.link, sink_, [] { return false; });
    }
    // A failed ASSERT in here ends only this helper: the test is marked as failed but goes on with
    // its next line.
    void command(const std::string& text) { ASSERT_EQ(line_.relay.command(text), "ok") << text; }
};

TEST_F(JournalWatchTest, PublishesEachEntryOnceAcrossARestart) {
    command("alarm 1 123");
    command("alarm 3");
    {
        // Destroyed at the end of this block, so the second watch knows only what the file tells
        // it.
        auto first = watch();
        ASSERT_TRUE(first->read());
        ASSERT_EQ(sink_.reads.size(), 1u);
        // Codes count from 0 and the simulator's alarms from 1: alarms 1 and 3 are codes 0 and 2.
        EXPECT_EQ(sink_.freshCodes(), (std::vector<int>{0, 2})) << "oldest first";
        const JournalEntry& current = sink_.reads[0].fresh[0];
        EXPECT_EQ(current.rawValue, 123);
        EXPECT_DOUBLE_EQ(JournalMessages::value(current), 12.3);
        EXPECT_EQ(current.stampMinutes, sink_.reads[0].journal.operatingMinutes);
        ASSERT_TRUE(first->read());
        EXPECT_TRUE(sink_.freshCodes().empty()) << "read again: nothing new";
    }
    auto restarted = watch();
    ASSERT_TRUE(restarted->read());
    EXPECT_TRUE(sink_.freshCodes().empty()) << "after a restart: nothing new";
    command("alarm 2 7");
    ASSERT_TRUE(restarted->read());
    EXPECT_EQ(sink_.freshCodes(), std::vector<int>{1});
    EXPECT_FALSE(sink_.reads.back().overflow);
    // A number, not unknown, because the trip counter was kept in the file too: one more trip, one
    // new entry, 1 - 1 = 0.
    EXPECT_EQ(sink_.reads.back().lost, 0);
}

TEST_F(JournalWatchTest, MarksTheAlarmsTheRelayCouldNotKeep) {
    auto journal = watch();
    // This read of an empty journal records the counter at its start; without it the next read
    // would be the first ever, and the loss could not be counted.
    ASSERT_TRUE(journal->read());
    EXPECT_TRUE(sink_.freshCodes().empty());
    // Seven alarms for five places: the first two, codes 0 and 1, are overwritten, and 7 trips
    // less 5 entries gives 2 lost.
    for (int alarm = 1; alarm <= 7; ++alarm)
        command("alarm " + std::to_string(alarm) + " " + std::to_string(10 * alarm));
    ASSERT_TRUE(journal->read());
    const JournalNews& news = sink_.reads.back();
    EXPECT_EQ(sink_.freshCodes(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(news.overflow);
    EXPECT_EQ(news.lost, 2);
    const QJsonObject last = QJsonDocument::fromJson(JournalMessages::last(relay_, news)).object();
    EXPECT_EQ(last["lost"], 2);
    EXPECT_EQ(last["overflow"], true);
    EXPECT_EQ(last["trips"], 7);
    EXPECT_EQ(last["entries"].toArray().size(), 5);
}

TEST_F(JournalWatchTest, AnEntryThatDidNotAnswerIsPublishedWithALaterRead) {
    command("alarm 1 100"); // ring position 4
    command("alarm 2 200"); // ring position 3
    // Makes the addresses of ring position 3 fail, where the second alarm lies; the ring fills
    // from position 4 downwards.
    command("fault 255-258 exception 4");
    auto journal = watch();
    // One entry without an answer does not fail the read: the others are published and this one is
    // listed as unread.
    ASSERT_TRUE(journal->read());
    EXPECT_EQ(sink_.freshCodes(), std::vector<int>{0});
    const QJsonObject last = QJsonDocument::fromJson(JournalMessages::last(relay_, sink_.reads.back())).object();
    EXPECT_EQ(last["unread"].toArray(), QJsonArray{3});
    for (const QJsonValue entry : last["entries"].toArray())
        EXPECT_NE(entry.toObject()["ring"], 3) << "no number for the entry that did not answer";
    const QJsonObject event =
        QJsonDocument::fromJson(JournalMessages::entry(relay_, sink_.reads.back(), sink_.reads.back().fresh[0])).object();
    EXPECT_EQ(event["event"], "journal");
    EXPECT_EQ(event["number"], 1);
    EXPECT_EQ(event["value"], 10.0);
    EXPECT_EQ(event["value_text"], QStringLiteral("10.0 А"));
    EXPECT_EQ(event["ring"], 4);

    command("fault off");
    ASSERT_TRUE(journal->read());
    // Only alarm 2 is new: alarm 1 was kept by the read before, and the failed place was not
    // recorded as seen.
    EXPECT_EQ(sink_.freshCodes(), std::vector<int>{1});
}

TEST_F(JournalWatchTest, WithoutTheOperatingTimeNothingIsJudged) {
    command("alarm 1 100");
    // Takes away the operating time, which the stamps rest on, so the whole read fails although
    // the entries themselves could answer.
    command("fault 98-99 exception 4");
    auto journal = watch();
    EXPECT_FALSE(journal->read());
    EXPECT_TRUE(sink_.reads.empty()) << "no entry without its stamp";
    command("fault off");
    ASSERT_TRUE(journal->read());
    // The alarm is still new, so the failed read did not mark it as known.
    EXPECT_EQ(sink_.freshCodes(), std::vector<int>{0});
}

TEST_F(JournalWatchTest, AStopEndsTheReadAndPublishesNothing) {
    command("alarm 1 100");
    bool stopping = true;
    // The stop is captured by reference and already set, so read() has to give up before its first
    // request.
    JournalWatch journal(relay_, line_.link, sink_, [&] { return stopping; });
    command("log on");
    line_.relay.requestLog();
    EXPECT_FALSE(journal.read());
    EXPECT_TRUE(sink_.reads.empty());
    command("log off");
    EXPECT_TRUE(line_.relay.requestLog().empty()) << "no request after the stop";
}

} // namespace

TEST_F(JournalWatchTest, AReadHeldBackForTheRoundStaysDue) {
    command("alarm 1 100");
    auto journal = watch();
    RelayReading reading;
    reading.link = RelayReading::Link::Working;
    reading.firmware = 26;
    RelayReading::AlarmChange change;
    change.raised = true;
    const std::vector<RelayReading::AlarmChange> raised{change};
    // The last argument tells whether this relay may read in this round. The alarm is passed in
    // this call only, so the watch itself has to remember that a read is due.
    EXPECT_FALSE(journal->afterCycle(reading, raised, false)) << "another relay read in this round";
    EXPECT_TRUE(sink_.reads.empty());
    EXPECT_TRUE(journal->afterCycle(reading, {}, true)) << "the next round reads, with no new alarm";
    ASSERT_EQ(sink_.reads.size(), 1u);
    EXPECT_EQ(sink_.freshCodes(), std::vector<int>{0});
    // The read that took place settles it; the relay still answers, but with no interval and no
    // new alarm nothing makes another read due.
    EXPECT_FALSE(journal->afterCycle(reading, {}, true)) << "read: no longer due";
}

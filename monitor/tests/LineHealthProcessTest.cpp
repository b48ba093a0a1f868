// vkp-monitor's line health against the relay simulator and a Mosquitto broker of the test's own: the
// counters of each relay's requests under line faults, its round trips, its line's round, and a silent relay
// that neither stretches its line's round beyond its first request nor is asked as often as the others.

#include "EventWait.h"
#include "MonitorProgram.h"
#include "MosquittoBroker.h"
#include "MqttSubscriber.h"
#include "QStringPrinter.h"
#include "SimulatorProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

constexpr int kWait = 40000; // ms: generous, only for "does it come at all"
constexpr int kAttempts = 3; // the poll cycle's attempts a request

class LineHealthProcessTest : public ::testing::Test {
protected:
    MosquittoBroker broker_;
    QTemporaryDir dir_;
    MonitorProgram monitor_;

    void SetUp() override { ASSERT_TRUE(broker_.start()); }

    // One line with the relays at `addresses`, named lift<address>; states at least every second.
    void startMonitor(const QString& port, std::initializer_list<int> addresses, int readBudget) {
        QByteArray text =
            QStringLiteral("[broker]\nurl=%1\nprefix=lifts\nstate_interval=1\n[line.east]\nport=%2\n"
                           "read_budget=%3\n")
                .arg(broker_.url(), port)
                .arg(readBudget)
                .toUtf8();
        for (int address : addresses)
            text += QStringLiteral("[relay.lift%1]\nline=east\naddress=%1\n").arg(address).toUtf8();
        const QString path = dir_.filePath("monitor.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        ASSERT_TRUE(monitor_.run(path));
    }

    static QJsonObject line(const MqttMessage& message) {
        return QJsonDocument::fromJson(message.payload).object()["line"].toObject();
    }
    static auto lineWhere(const QString& relay, const std::function<bool(const QJsonObject&)>& holds) {
        return [=](const MqttMessage& m) { return m.topic == "lifts/" + relay + "/state" && holds(line(m)); };
    }
    static auto online(const QString& relay) {
        return [=](const MqttMessage& m) {
            return m.topic == "lifts/" + relay + "/availability" && m.payload == "online";
        };
    }
};

TEST_F(LineHealthProcessTest, EachFaultOfTheLineRaisesItsOwnCounter) {
    SimulatorProcess relay({"--relay", "1"});
    MqttSubscriber subscriber(broker_.port(), "lifts/#");
    startMonitor(relay.link(), {1}, 50);
    const auto answered = subscriber.waitFor(
        lineWhere("lift1", [](const QJsonObject& l) { return l["round_trip_median_ms"].isDouble(); }), 0,
        kWait);
    ASSERT_TRUE(answered);
    EXPECT_LE(line(*answered)["round_trip_median_ms"].toDouble(),
              line(*answered)["round_trip_p95_ms"].toDouble());
    EXPECT_TRUE(line(*answered)["cycle_ms"].isDouble());
    EXPECT_EQ(line(*answered)["skipped"].toInt(-1), 0);

    struct Case {
        const char* fault;
        const char* counter;
    };
    for (const Case& c :
         {Case{"crc", "crc_errors"}, Case{"exception 4", "exceptions"}, Case{"silence", "time_outs"}}) {
        SCOPED_TRACE(c.fault);
        const auto before = subscriber.latest("lifts/lift1/state");
        ASSERT_TRUE(before);
        const QJsonObject was = line(*before);
        const std::size_t from = subscriber.count();
        ASSERT_EQ(relay.command(c.fault), "ok");
        const auto faulty =
            subscriber.waitFor(lineWhere("lift1",
                                         [&](const QJsonObject& l) {
                                             return l[c.counter].toInteger() > was[c.counter].toInteger();
                                         }),
                               from, kWait);
        ASSERT_TRUE(faulty);
        const QJsonObject is = line(*faulty);
        EXPECT_GT(is["requests"].toInteger(), was["requests"].toInteger());
        for (const char* other : {"crc_errors", "exceptions", "time_outs"}) {
            if (std::string(other) != c.counter) {
                EXPECT_EQ(is[other].toInteger(), was[other].toInteger()) << other;
            }
        }
        ASSERT_EQ(relay.command("normal"), "ok");
        const std::size_t back = subscriber.count();
        ASSERT_TRUE(subscriber.waitFor(lineWhere("lift1",
                                                 [&](const QJsonObject& l) {
                                                     return l["answers"].toInteger() >
                                                            is["answers"].toInteger();
                                                 }),
                                       back, kWait));
    }
}

TEST_F(LineHealthProcessTest, ARelayThatNeverAnsweredHasNoRoundTrips) {
    SimulatorProcess relay({"--relay", "1"});
    ASSERT_EQ(relay.command("silence"), "ok");
    MqttSubscriber subscriber(broker_.port(), "lifts/#");
    startMonitor(relay.link(), {1}, 20);
    const auto silent =
        subscriber.waitFor(lineWhere("lift1",
                                     [](const QJsonObject& l) {
                                         return l["cycle_ms"].isDouble() && l["time_outs"].toInteger() > 0;
                                     }),
                           0, kWait);
    ASSERT_TRUE(silent);
    const QJsonObject l = line(*silent);
    for (const char* figure : {"round_trip_ms", "round_trip_median_ms", "round_trip_p95_ms", "last_answer"}) {
        SCOPED_TRACE(figure);
        EXPECT_TRUE(l[figure].isNull());
    }
}

// One line of the simulator's request log: when, to which relay, answered or kept silent by the fault.
struct Logged {
    long long t = 0;
    int address = 0;
    bool answered = false;
    bool silenced = false;
};

std::vector<Logged> requestLog(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<Logged> log;
    while (!file.atEnd()) {
        std::istringstream words(file.readLine().toStdString());
        std::string word;
        Logged request;
        while (words >> word) {
            if (word.rfind("t=", 0) == 0)
                request.t = std::stoll(word.substr(2));
            else if (word.rfind("addr=", 0) == 0)
                request.address = std::stoi(word.substr(5));
            else if (word == "answer=reply")
                request.answered = true;
            else if (word == "why=silence")
                request.silenced = true;
        }
        log.push_back(request);
    }
    return log;
}

// The polls of the relay at `address` while it kept silent, first and last attempt: attempts closer than
// `poll` to the one before belong to the same poll.
std::vector<std::pair<long long, long long>> silentPolls(const std::vector<Logged>& log, int address,
                                                         long long poll) {
    std::vector<std::pair<long long, long long>> polls;
    for (const Logged& request : log) {
        if (request.address != address || !request.silenced)
            continue;
        if (polls.empty() || request.t - polls.back().second >= poll)
            polls.emplace_back(request.t, request.t);
        polls.back().second = request.t;
    }
    return polls;
}

// The longest time between two requests to `address` within [from, to).
long long longestGap(const std::vector<Logged>& log, int address, long long from, long long to) {
    long long longest = 0;
    std::optional<long long> last;
    for (const Logged& request : log) {
        if (request.address != address || request.t < from || request.t >= to)
            continue;
        if (last)
            longest = std::max(longest, request.t - *last);
        last = request.t;
    }
    return longest;
}

TEST_F(LineHealthProcessTest, ASilentRelayCostsItsLineOneRequestAndIsAskedLessAndLessOften) {
    constexpr int kBudget = 100;
    // The first request's attempts, then the two budgets of quiet the line keeps before its next request,
    // and a budget for the wait steps and the next relay's request asked once more after the silence.
    constexpr long long kSilentCost = (kAttempts + 2 + 1) * kBudget;
    const QString logFile = dir_.filePath("requests.log");
    SimulatorProcess east({"--relay", "1", "--relay", "2", "--relay", "3", "--log", logFile});
    MqttSubscriber subscriber(broker_.port(), "lifts/#");
    startMonitor(east.link(), {1, 2, 3}, kBudget);
    for (const QString relay : {"lift1", "lift2", "lift3"})
        ASSERT_TRUE(subscriber.waitFor(online(relay), 0, kWait));
    // A few rounds of the whole line first.
    ASSERT_TRUE(subscriber.waitFor(
        lineWhere("lift3", [](const QJsonObject& l) { return l["requests"].toInteger() > 200; }), 0, kWait));

    ASSERT_EQ(east.command("@2 silence"), "ok");
    const std::size_t silenced = subscriber.count();
    // Until the silent relay's fifth poll: waits of a half, one, two and four seconds.
    ASSERT_TRUE(subscriber.waitFor(
        lineWhere("lift2", [](const QJsonObject& l) { return l["time_outs"].toInteger() >= 5; }), silenced,
        kWait));
    const auto skipping = subscriber.waitFor(
        lineWhere("lift1", [](const QJsonObject& l) { return l["skipped"].toInt() == 1; }), silenced, kWait);
    EXPECT_TRUE(skipping) << "the line's round tells the relay it waited out";
    ASSERT_EQ(east.command("@2 normal"), "ok");
    const std::size_t back = subscriber.count();
    const auto answersAgain = subscriber.waitFor(lineWhere("lift2",
                                                           [](const QJsonObject& l) {
                                                               return l["answers"].toInteger() > 0 &&
                                                                      l["time_outs"].toInteger() >= 5;
                                                           }),
                                                 back, kWait);
    ASSERT_TRUE(answersAgain);
    const long long answeredAgain = line(*answersAgain)["answers"].toInteger();
    ASSERT_TRUE(subscriber.waitFor(
        lineWhere("lift2",
                  [&](const QJsonObject& l) { return l["answers"].toInteger() > answeredAgain + 30; }),
        back, kWait));
    const std::vector<MqttMessage> states = subscriber.messages();
    ASSERT_EQ(east.command("log off"), "ok");

    const std::vector<Logged> log = requestLog(logFile);
    const auto polls = silentPolls(log, 2, kAttempts * kBudget + kBudget);
    ASSERT_FALSE(polls.empty());

    // The others' requests meanwhile: their round longer by the silent relay's first request at most.
    const long long silentFrom = polls.front().first;
    const auto firstAnswer = std::find_if(log.begin(), log.end(), [&](const Logged& r) {
        return r.address == 2 && r.answered && r.t > silentFrom;
    });
    ASSERT_NE(firstAnswer, log.end());
    const long long before = longestGap(log, 1, silentFrom - 1000, silentFrom);
    for (int other : {1, 3}) {
        SCOPED_TRACE(other);
        EXPECT_LE(longestGap(log, other, silentFrom, firstAnswer->t), before + kSilentCost);
    }
    // The line's round as the states tell it, with the silent relay in it or waited out.
    long long longestRound = 0;
    for (std::size_t i = silenced; i < back; ++i)
        if (states[i].topic == "lifts/lift1/state")
            longestRound = std::max(longestRound, line(states[i])["cycle_ms"].toInteger());
    EXPECT_GT(longestRound, 0);
    EXPECT_LE(longestRound, before + kSilentCost);

    // The silent relay's polls, from the end of one to the next; the silence began somewhere in the first.
    ASSERT_GE(polls.size(), 5u);
    std::vector<long long> waits;
    for (std::size_t i = 1; i < polls.size(); ++i)
        waits.push_back(polls[i].first - polls[i - 1].second);
    SCOPED_TRACE(testing::PrintToString(waits));
    EXPECT_LT(waits.front(), 1000) << "first half a second";
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_GT(waits[i], waits[i - 1] * 3 / 2) << "each wait about twice the one before";

    // Back at every round as soon as it answered: no gap between its requests beyond a round's.
    EXPECT_LE(longestGap(log, 2, firstAnswer->t, log.back().t + 1), before + kBudget / 2);
}

} // namespace

// The topics below the configured prefix, and the relay a command's topic names.
#include "TopicLayout.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Sets the prefix and leaves the rest of the broker's config at its defaults.
TopicLayout layout(const char* prefix) {
    BrokerConfig broker;
    broker.prefix = QString::fromUtf8(prefix);
    return TopicLayout(broker);
}

} // namespace

TEST(TopicLayoutTest, TellsTheRelayOfACommandTopic) {
    // A command topic is the whole prefix, exactly one level that is not empty, and "command" as
    // the last level. So "liftsX" does not pass for the prefix "lifts", "a/b" is one level too
    // many for a relay, and the topic for results has a level too many at its end.
    const std::pair<const char*, const char*> cases[] = {
        {"lifts/lift1/command", "lift1"},
        {"lifts/a-b_c/command", "a-b_c"},
        {"lifts/lift1/command/result", ""},
        {"lifts/lift1/state", ""},
        {"lifts//command", ""},
        {"lifts/a/b/command", ""},
        {"other/lift1/command", ""},
        {"liftsX/lift1/command", ""},
        {"lifts/command", ""},
    };
    for (const auto& [topic, relay] : cases) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(layout("lifts").commandRelay(QString::fromUtf8(topic)), QString::fromUtf8(relay));
    }
    EXPECT_EQ(layout("a/b").commandRelay("a/b/lift1/command"), "lift1"); // a prefix of several levels
}

TEST(TopicLayoutTest, EachRelayTopicSitsBelowThePrefixAndTheRelay) {
    const TopicLayout topics = layout("a/b");
    RelayConfig relay;
    relay.id = QStringLiteral("lift1");
    EXPECT_EQ(topics.command(relay), "a/b/lift1/command");
    EXPECT_EQ(topics.commandResult(relay), "a/b/lift1/command/result");
    // In MQTT "+" stands for exactly one level, so this one subscription covers the command topic
    // of each relay but not the results below it.
    EXPECT_EQ(topics.commands(), "a/b/+/command");
    EXPECT_EQ(topics.journal(relay), "a/b/lift1/journal");
    EXPECT_EQ(topics.journalLast(relay), "a/b/lift1/journal/last");
    // The two directions have to agree: the relay read from a command topic is the one it was made
    // for.
    EXPECT_EQ(topics.commandRelay(topics.command(relay)), relay.id);
}

// The configuration of commands through the broker: which a relay allows, and whether a monitor without a
// user takes any.
#include "MonitorConfigReader.h"
#include "MonitorStrings.h"
#include "QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a complete monitor.ini around the two fragments and reads it back. Both are raw key lines
// that must end in a newline or be empty: `broker` is followed directly by [line.east], and
// `relay` lands in the last section, [relay.lift1].
MonitorConfigReader::Result readConfig(const QTemporaryDir& dir, const QString& broker, const QString& relay) {
    const QString path = dir.filePath("monitor.ini");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(("[broker]\n" + broker + "[line.east]\nport=/dev/ttyUSB0\n[relay.lift1]\nline=east\naddress=3\n" + relay)
                   .toUtf8());
    // Closing writes out what QFile still buffers; read() opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    return MonitorConfigReader::read(path);
}

TEST(CommandConfigTest, ARelayAllowsOnlyTheCommandsItNames) {
    using C = RemoteCommand;
    // The expected vector keeps the order written in the file, so " restart , reset " gives
    // Restart before Reset, with the spaces dropped. A missing key and an empty value both mean
    // that nothing is allowed.
    const std::pair<const char*, std::vector<C>> taken[] = {
        {"", {}},
        {"commands=\n", {}},
        {"commands=reset\n", {C::Reset}},
        {"commands=restart\n", {C::Restart}},
        {"commands=reset,restart\n", {C::Reset, C::Restart}},
        {"commands= restart , reset \n", {C::Restart, C::Reset}},
    };
    QTemporaryDir dir;
    for (const auto& [line, commands] : taken) {
        SCOPED_TRACE(line);
        const MonitorConfigReader::Result result = readConfig(dir, {}, line);
        ASSERT_TRUE(result.config) << result.error.toStdString();
        EXPECT_EQ(result.config->lines[0].relays[0].commands, commands);
        EXPECT_FALSE(result.config->broker.allowUnauthenticatedCommands);
    }
    // One bad element fails the whole configuration instead of being skipped: an unknown name, a
    // duplicate, an empty element after a comma, capitals, a space as separator or a number.
    for (const char* line : {"commands=start\n", "commands=reset,reset\n", "commands=reset,\n", "commands=RESET\n",
                             "commands=reset restart\n", "commands=55\n", "commands=,\n"}) {
        SCOPED_TRACE(line);
        const QString path = dir.filePath("monitor.ini");
        EXPECT_EQ(readConfig(dir, {}, line).error,
                  MonitorText::configFault.arg(path, "[relay.lift1] commands", MonitorText::commandsExpected));
    }
}

TEST(CommandConfigTest, CommandsWithoutAUserOnlyWhenTheConfigSaysSoExplicitly) {
    QTemporaryDir dir;
    const std::pair<const char*, bool> taken[] = {
        {"allow_unauthenticated_commands=true\n", true},
        {"allow_unauthenticated_commands=false\n", false},
        {"", false},
    };
    // The relay allows reset in each of these cases, so the broker key alone makes the difference.
    // Without the key the answer is false.
    for (const auto& [line, allowed] : taken) {
        SCOPED_TRACE(line);
        const MonitorConfigReader::Result result = readConfig(dir, line, "commands=reset\n");
        ASSERT_TRUE(result.config) << result.error.toStdString();
        EXPECT_EQ(result.config->broker.allowUnauthenticatedCommands, allowed);
    }
    // Only lower-case true and false are taken. Other usual spellings are errors, not a silent
    // false.
    for (const char* line : {"allow_unauthenticated_commands=yes\n", "allow_unauthenticated_commands=1\n",
                             "allow_unauthenticated_commands=True\n"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(readConfig(dir, line, {}).error,
                  MonitorText::configFault.arg(dir.filePath("monitor.ini"), "[broker] allow_unauthenticated_commands",
                                               MonitorText::trueOrFalse));
    }
}

} // namespace

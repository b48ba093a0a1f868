/*
 * Turns the argument list into checked options or one error text. QCommandLineParser splits the
 * arguments, a table of checkers tests and stores the option values, and the command then selects
 * a Shape against which the remaining arguments and the output option are judged. Checks run in
 * that order and the first failure ends the parse, so the members may be partly filled and count
 * only when parse() returns true.
 */
#include "command_line/ConfigOptions.h"

#include "PortName.h"
#include "command_line/AddressList.h"
#include "command_line/ConfigToolStrings.h"
#include "resources/ConfiguratorStrings.h"

#include <QCommandLineParser>

#include <functional>
#include <map>

namespace Text = ConfigToolText;

namespace {

// Used both ways: parse() looks up the typed word and name() searches for the value. A command
// without an entry here could be neither typed nor named.
const std::map<QString, ConfigOptions::Command> kCommands = {
    {"read", ConfigOptions::Command::read},       {"write", ConfigOptions::Command::write},
    {"compare", ConfigOptions::Command::compare}, {"diff", ConfigOptions::Command::diff},
    {"sheet", ConfigOptions::Command::sheet}};

// The position of `text` in `choices`; false when it is none of them.
bool choice(const QString& text, const QStringList& choices, int& out) {
    // The position itself becomes the setting, so the order of the choices carries meaning: 9600
    // is third in the speed list and gives 2. The match is exact, including case.
    const qsizetype at = choices.indexOf(text);
    if (at < 0)
        return false;
    out = static_cast<int>(at);
    return true;
}

bool budget(const QString& text, LinkSettings& link) {
    bool ok = false;
    const int milliseconds = text.toInt(&ok);
    // Text that is no integer and a number outside the allowed range are both refused before link
    // is changed.
    if (!ok || !LinkSettings::timeoutAllowed(milliseconds))
        return false;
    link.readTimeout = link.writeTimeout = milliseconds;
    return true;
}

// A good list replaces the whole of out, so the default address 1 does not remain beside the typed
// ones. A bad list leaves out as it was.
bool addressList(const QString& text, std::vector<int>& out) {
    const auto list = AddressList::parse(text);
    if (list)
        out = *list;
    return list.has_value();
}

// The positional arguments each command takes: the port first where it has one.
struct Shape {
    // The port is counted apart from the files below.
    bool port;
    int files;
    // True makes the output option compulsory, false makes it an error.
    bool output;
    const char* arguments;
};

Shape shapeOf(ConfigOptions::Command command) {
    switch (command) {
    case ConfigOptions::Command::read: return {true, 0, true, "ПОРТ"};
    case ConfigOptions::Command::write:
    case ConfigOptions::Command::compare: return {true, 1, false, "ПОРТ ФАЙЛ.tcf"};
    case ConfigOptions::Command::diff: return {false, 2, false, "ФАЙЛ_А.tcf ФАЙЛ_Б.tcf"};
    // Serves sheet. The value none does not get here from parse(), which takes its command from
    // kCommands.
    default: return {false, 1, true, "ФАЙЛ.tcf"};
    }
}

// An option's name as it is typed.
QString typed(const QString& name) {
    // One-letter names take a single dash and longer ones two: -h, --speed.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

QString ConfigOptions::name(Command command) {
    for (const auto& [text, value] : kCommands)
        if (value == command)
            return text;
    return {};
}

bool ConfigOptions::parse(const QStringList& args, QString& error) {
    // Line options that are not given must have their defaults, whatever an earlier parse left
    // here.
    link = LinkSettings{};
    const QStringList speeds = {"2400", "4800", "9600", "19200"};
    // Each checker both tests and stores. The map is sorted by option name, so with a bad speed
    // and a bad address the address is reported, whichever was typed first.
    const std::map<QString, std::function<bool(const QString&)>> withValue = {
        {"address", [this](const QString& v) { return addressList(v, addresses); }},
        {"output", [this](const QString& v) { return !(output = v).isEmpty(); }},
        {"speed", [&](const QString& v) { return choice(v, speeds, link.speed); }},
        {"parity", [this](const QString& v) { return choice(v, {"none", "odd", "even"}, link.parity); }},
        {"stop-bits", [this](const QString& v) { return choice(v, {"1", "1.5", "2"}, link.stopBits); }},
        {"budget", [this](const QString& v) { return budget(v, link); }},
        {"plugins", [this](const QString& v) { return !(pluginDir = v).isEmpty(); }},
    };
    QCommandLineParser parser;
    // The value name makes the parser demand a value after the option; the options added below
    // without one are plain flags.
    for (const auto& [optionName, check] : withValue)
        parser.addOption(QCommandLineOption(optionName, {}, QStringLiteral("value")));
    parser.addOption(QCommandLineOption(QStringLiteral("no-verify")));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    // Qt's own texts are English: the one failure that is no unknown option is an option without its value,
    // which can only be the last argument.
    if (!parser.parse(QStringList{QStringLiteral("vkp-config")} + args)) {
        error = parser.unknownOptionNames().isEmpty() ? Text::needsValue.arg(args.value(args.size() - 1))
                                                      : Text::unknownOption.arg(typed(parser.unknownOptionNames()[0]));
        return false;
    }
    // A repeated option has each of its values checked in turn, and the last one is kept.
    for (const auto& [optionName, check] : withValue)
        for (const QString& value : parser.values(optionName))
            if (!check(value)) {
                error = Text::badValue.arg(typed(optionName), value);
                return false;
            }
    const bool noVerify = parser.isSet(QStringLiteral("no-verify"));
    help = parser.isSet(QStringLiteral("help"));
    QStringList positional = parser.positionalArguments();
    verify = !noVerify;
    // Help needs no command, so this comes before the command checks. Option values were already
    // checked, and a bad one fails even beside help.
    if (help)
        return true;
    if (positional.isEmpty()) {
        error = Text::noCommand;
        return false;
    }
    const QString commandName = positional.takeFirst();
    const auto found = kCommands.find(commandName);
    if (found == kCommands.end()) {
        error = Text::unknownCommand.arg(commandName);
        return false;
    }
    command = found->second;
    const Shape shape = shapeOf(command);
    // The port adds one to the file count: write needs 1 + 1 = 2 arguments, read 1 + 0 = 1, diff 0
    // + 2 = 2.
    if (positional.size() != (shape.port ? 1 : 0) + shape.files) {
        error = Text::wrongArguments.arg(name(command), QString::fromUtf8(shape.arguments));
        return false;
    }
    if (shape.port) {
        port = positional.takeFirst();
        const PortName portName(port.toStdU16String());
        // A gateway name must yield a gateway and any other name a device path; otherwise the
        // mistake is reported here and not at the first transfer.
        if (port.isEmpty() || (portName.isGateway() ? !portName.gateway() : !portName.devicePath())) {
            error = Text::badPort.arg(port);
            return false;
        }
        link.port = port;
    }
    // The command and the port have been taken off the front, so what remains is exactly the files
    // that the Shape asked for.
    files = positional;
    if (shape.output && output.isEmpty()) {
        error = Text::noOutput.arg(name(command));
        return false;
    }
    if (!shape.output && !output.isEmpty()) {
        error = Text::notForCommand.arg("--output", name(command));
        return false;
    }
    if (noVerify && command != Command::write) {
        error = Text::notForCommand.arg("--no-verify", name(command));
        return false;
    }
    return true;
}

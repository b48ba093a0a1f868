#include "command_line/ConfigOptions.h"

#include "PortName.h"
#include "command_line/AddressList.h"
#include "command_line/ConfigToolStrings.h"
#include "resources/ConfiguratorStrings.h"

#include <functional>
#include <map>

namespace Text = ConfigToolText;

namespace {

const std::map<QString, ConfigOptions::Command> kCommands = {
    {"read", ConfigOptions::Command::read},       {"write", ConfigOptions::Command::write},
    {"compare", ConfigOptions::Command::compare}, {"diff", ConfigOptions::Command::diff},
    {"sheet", ConfigOptions::Command::sheet}};

// The position of `text` in `choices`; false when it is none of them.
bool choice(const QString& text, const QStringList& choices, int& out) {
    const qsizetype at = choices.indexOf(text);
    if (at < 0)
        return false;
    out = static_cast<int>(at);
    return true;
}

bool budget(const QString& text, LinkSettings& link) {
    bool ok = false;
    const int milliseconds = text.toInt(&ok);
    if (!ok || !LinkSettings::timeoutAllowed(milliseconds))
        return false;
    link.readTimeout = link.writeTimeout = milliseconds;
    return true;
}

bool addressList(const QString& text, std::vector<int>& out) {
    const auto list = AddressList::parse(text);
    if (list)
        out = *list;
    return list.has_value();
}

// The positional arguments each command takes: the port first where it has one.
struct Shape {
    bool port;
    int files;
    bool output;
    const char* arguments;
};

Shape shapeOf(ConfigOptions::Command command) {
    switch (command) {
    case ConfigOptions::Command::read: return {true, 0, true, "ПОРТ"};
    case ConfigOptions::Command::write:
    case ConfigOptions::Command::compare: return {true, 1, false, "ПОРТ ФАЙЛ.tcf"};
    case ConfigOptions::Command::diff: return {false, 2, false, "ФАЙЛ_А.tcf ФАЙЛ_Б.tcf"};
    default: return {false, 1, true, "ФАЙЛ.tcf"};
    }
}

} // namespace

QString ConfigOptions::name(Command command) {
    for (const auto& [text, value] : kCommands)
        if (value == command)
            return text;
    return {};
}

bool ConfigOptions::parse(const QStringList& args, QString& error) {
    link = LinkSettings{};
    const QStringList speeds = {"2400", "4800", "9600", "19200"};
    const std::map<QString, std::function<bool(const QString&)>> withValue = {
        {"--address", [this](const QString& v) { return addressList(v, addresses); }},
        {"--output", [this](const QString& v) { return !(output = v).isEmpty(); }},
        {"--speed", [&](const QString& v) { return choice(v, speeds, link.speed); }},
        {"--parity", [this](const QString& v) { return choice(v, {"none", "odd", "even"}, link.parity); }},
        {"--stop-bits", [this](const QString& v) { return choice(v, {"1", "1.5", "2"}, link.stopBits); }},
        {"--budget", [this](const QString& v) { return budget(v, link); }},
        {"--plugins", [this](const QString& v) { return !(pluginDir = v).isEmpty(); }},
    };
    bool noVerify = false;
    const std::map<QString, bool*> flags = {{"--no-verify", &noVerify}, {"--help", &help}, {"-h", &help}};
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i], value;
        const qsizetype eq = name.indexOf('=');
        const bool inlineValue = name.startsWith("--") && eq > 0;
        if (inlineValue) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        }
        if (auto flag = flags.find(name); flag != flags.end() && !inlineValue) {
            *flag->second = true;
            continue;
        }
        if (auto option = withValue.find(name); option != withValue.end()) {
            if (!inlineValue && i + 1 >= args.size()) {
                error = Text::needsValue.arg(name);
                return false;
            }
            if (!inlineValue)
                value = args[++i];
            if (!option->second(value)) {
                error = Text::badValue.arg(name, value);
                return false;
            }
            continue;
        }
        if (name.startsWith('-') && name != "-") {
            error = Text::unknownOption.arg(args[i]);
            return false;
        }
        positional << args[i];
    }
    verify = !noVerify;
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
    if (positional.size() != (shape.port ? 1 : 0) + shape.files) {
        error = Text::wrongArguments.arg(name(command), QString::fromUtf8(shape.arguments));
        return false;
    }
    if (shape.port) {
        port = positional.takeFirst();
        const PortName portName(port.toStdU16String());
        if (port.isEmpty() || (portName.isGateway() ? !portName.gateway() : !portName.devicePath())) {
            error = Text::badPort.arg(port);
            return false;
        }
        link.port = port;
    }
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

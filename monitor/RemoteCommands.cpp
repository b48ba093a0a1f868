/*
 * Brings a command from a broker message to its answers on two threads. receive() parses and
 * checks it and offers it to the relay's own queue; carryOut() later empties that queue, checks
 * the relay's condition, writes the register and reports the outcome. The relay map is filled in
 * the constructor and gains no entry later, so the lookups take no lock. Refusals and outcomes
 * alike go through answer(), which logs first and then publishes.
 */
#include "RemoteCommands.h"

#include "LogCategories.h"
#include "MonitorStrings.h"
#include "VKP417DLL.h"
#include "live/DeviceCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {
using CommandResult::Answer;
using CommandResult::Reason;
using CommandResult::Result;

std::int32_t registerValue(RemoteCommand command) {
    return command == RemoteCommand::Reset ? DeviceCommands::kReset : DeviceCommands::kRestart;
}

// A sender's value as JSON text: what the sender wrote never reaches the log as it stands.
QString jsonText(const QJsonValue& value) {
    // A JSON document holds an array or an object at its top, so the value is wrapped in an array
    // and the two brackets are cut off again. A line break in an id comes out escaped, inside
    // quotes.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}
} // namespace

RemoteCommands::RemoteCommands(const MonitorConfig& config, Reply reply)
    : broker_(config.broker), topics_(config.broker), reply_(std::move(reply)) {
    // The entries point into config's own lists, so these must not be changed or reallocated while
    // this object lives.
    for (const LineConfig& line : config.lines)
        for (const RelayConfig& relay : line.relays)
            relays_[relay.id].config = &relay;
}

QString RemoteCommands::subscription() const {
    // The login is not looked at here: with commands listed but no login for them, the monitor
    // still subscribes, and the sender gets NotAuthenticated instead of silence.
    const bool any = std::any_of(relays_.cbegin(), relays_.cend(),
                                 [](const auto& relay) { return !relay.second.config->commands.empty(); });
    return any ? topics_.commands() : QString();
}

std::vector<RemoteCommand> RemoteCommands::offered(const RelayConfig& relay) const {
    return loginAllows() ? relay.commands : std::vector<RemoteCommand>();
}

void RemoteCommands::receive(const QString& topic, const QByteArray& payload) {
    const auto found = relays_.find(topics_.commandRelay(topic));
    if (found == relays_.end()) {
        qCDebug(lcMonitor).noquote() << MonitorText::logCommandForOther.arg(jsonText(topic));
        return;
    }
    Relay& relay = found->second;
    const RelayConfig& config = *relay.config;
    const CommandRequest::Parsed parsed = CommandRequest::parse(payload);
    if (!parsed.request)
        return answer(config, {parsed.id, parsed.command, Result::Refused, parsed.refusal});
    const CommandRequest& request = *parsed.request;
    const auto refuse = [&](Reason reason) { answer(config, {request.id, request.command, Result::Refused, reason}); };
    const bool allowed =
        std::find(config.commands.cbegin(), config.commands.cend(), request.command) != config.commands.cend();
    if (!allowed)
        return refuse(Reason::NotAllowed);
    if (!loginAllows())
        return refuse(Reason::NotAuthenticated);
    // The accepted answer is passed in as a callback because, once offer() has returned, the line
    // thread may already have taken the request and answered done.
    const RelayCommands::Offer offered =
        relay.waiting.offer(request, [&] { answer(config, {request.id, request.command, Result::Accepted}); });
    if (offered != RelayCommands::Offer::Queued)
        refuse(offered == RelayCommands::Offer::Full ? Reason::Busy : Reason::Stopping);
}

void RemoteCommands::carryOut(const RelayConfig& relay, const CommandTarget& target) {
    const auto found = relays_.find(relay.id);
    if (found == relays_.end())
        return;
    // A reset waiting behind a restart meets the pause which that restart began, and is refused
    // with Restarting while it lasts.
    while (const std::optional<CommandRequest> request = found->second.waiting.take())
        answer(relay, outcome(found->second, *request, target));
}

void RemoteCommands::refuseWaiting() {
    for (auto& [id, relay] : relays_)
        for (const CommandRequest& request : relay.waiting.close())
            answer(*relay.config, {request.id, request.command, Result::Refused, Reason::Stopping});
}

Answer RemoteCommands::outcome(Relay& relay, const CommandRequest& request, const CommandTarget& target) {
    if (const Reason refusal = refusalBeforeWrite(relay, target); refusal != Reason::None)
        return {request.id, request.command, Result::Refused, refusal, 0, target.firmware};
    const LockedLink::Result written =
        target.link.write(relay.config->address, DeviceCommands::kRegister, registerValue(request.command));
    // The pause begins even when the write failed: without an answer the relay may still have
    // taken the command and be restarting. The clock is read after write() returns, so the time
    // spent writing does not shorten the pause.
    if (request.command == RemoteCommand::Restart)
        relay.restartedAt = std::chrono::steady_clock::now();
    if (written.ok)
        return {request.id, request.command, Result::Done};
    const Reason why = written.failure == PanelLinkResult::noReply ? Reason::NoAnswer : Reason::LinkError;
    return {request.id, request.command, Result::Failed, why, written.failure};
}

// The order decides which reason the sender sees. Firmware 0 stands for unknown and is tested
// before takenBy(), or a relay not yet identified would be reported as too old.
Reason RemoteCommands::refusalBeforeWrite(const Relay& relay, const CommandTarget& target) const {
    if (!target.answering)
        return Reason::RelayLost;
    if (target.firmware == 0)
        return Reason::FirmwareUnknown;
    if (!DeviceCommands::takenBy(target.firmware))
        return Reason::FirmwareTooOld;
    if (relay.restartedAt && std::chrono::steady_clock::now() - *relay.restartedAt < DeviceCommands::kRestartPause)
        return Reason::Restarting;
    return Reason::None;
}

void RemoteCommands::answer(const RelayConfig& relay, const Answer& answer) {
    const QString command = answer.command ? CommandResult::commandName(*answer.command) : QStringLiteral("-");
    const QString result = CommandResult::resultName(answer.result);
    const QString line = answer.reason == Reason::None
                             ? MonitorText::logCommand.arg(jsonText(answer.id), relay.id, command, result)
                             : MonitorText::logCommandWhy.arg(jsonText(answer.id), relay.id, command, result,
                                                              CommandResult::text(answer));
    // Only a failed write is a warning; a refusal is logged at info level like a success.
    if (answer.result == Result::Failed)
        qCWarning(lcMonitor).noquote() << line;
    else
        qCInfo(lcMonitor).noquote() << line;
    reply_(topics_.commandResult(relay), CommandResult::json(relay, answer));
}

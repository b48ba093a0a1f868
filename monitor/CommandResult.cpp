/*
 * Builds the JSON answer to a command and holds the names that go into it. json() takes the
 * reason's token and text from one table, kReasons, through find(), so the two cannot drift apart.
 * The optional fields follow from the answer: a reason brings "reason" and "text", a failure
 * brings "code".
 */
#include "CommandResult.h"

#include "live/DeviceCommands.h"
#include "MonitorStrings.h"
#include "RelayMessages.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

namespace CommandResult {

namespace {
struct ReasonText {
    Reason reason;
    const char* token;
    // A reference, not a copy: the string in MonitorText has to outlive the table.
    const QString& text;
};

const ReasonText kReasons[] = {
    {Reason::TooLarge, "too_large", MonitorText::commandTooLarge},
    {Reason::NotJson, "not_json", MonitorText::commandNotJson},
    {Reason::NotObject, "not_object", MonitorText::commandNotObject},
    {Reason::BadId, "bad_id", MonitorText::commandBadId},
    {Reason::UnknownCommand, "unknown_command", MonitorText::commandUnknown},
    {Reason::NotAllowed, "not_allowed", MonitorText::commandNotAllowed},
    {Reason::NotAuthenticated, "not_authenticated", MonitorText::commandNotAuthenticated},
    {Reason::Busy, "busy", MonitorText::commandBusy},
    {Reason::RelayLost, "relay_lost", MonitorText::commandRelayLost},
    {Reason::FirmwareUnknown, "firmware_unknown", MonitorText::commandFirmwareUnknown},
    {Reason::FirmwareTooOld, "firmware_too_old", MonitorText::commandFirmwareTooOld},
    {Reason::Restarting, "restarting", MonitorText::commandRestarting},
    {Reason::Stopping, "stopping", MonitorText::commandStopping},
    {Reason::NoAnswer, "no_answer", MonitorText::commandNoAnswer},
    {Reason::LinkError, "link_error", MonitorText::commandLinkError},
};

// Null for Reason::None, which has no row. A new Reason needs a row in kReasons, or its token and
// text come out empty.
const ReasonText* find(Reason reason) {
    for (const ReasonText& known : kReasons)
        if (known.reason == reason)
            return &known;
    return nullptr;
}
} // namespace

QString token(Reason reason) {
    const ReasonText* known = find(reason);
    return known ? QString::fromLatin1(known->token) : QString();
}

QString text(const Answer& answer) {
    const ReasonText* known = find(answer.reason);
    if (!known)
        return {};
    // The first arg() fills the lowest-numbered place in the text, the second the next: the
    // relay's firmware goes in before the one required.
    if (answer.reason == Reason::FirmwareTooOld)
        return known->text.arg(answer.firmware).arg(DeviceCommands::kFirmware);
    if (answer.reason == Reason::LinkError || answer.reason == Reason::NoAnswer)
        return known->text.arg(answer.code);
    return known->text;
}

QString resultName(Result result) {
    switch (result) {
    case Result::Accepted: return QStringLiteral("accepted");
    case Result::Done: return QStringLiteral("done");
    case Result::Refused: return QStringLiteral("refused");
    case Result::Failed: break;
    }
    return QStringLiteral("failed");
}

// CommandRequest compares incoming names with these, and the Home Assistant buttons send them, so
// a new spelling changes what is accepted as well as what is answered. Any value but Reset is
// named "restart".
QString commandName(RemoteCommand command) {
    return command == RemoteCommand::Reset ? QStringLiteral("reset") : QStringLiteral("restart");
}

QByteArray json(const RelayConfig& relay, const Answer& answer) {
    QJsonObject object{{QStringLiteral("id"), answer.id},
                       {QStringLiteral("relay"), relay.id},
                       {QStringLiteral("command"), answer.command ? QJsonValue(commandName(*answer.command))
                                                                  : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("result"), resultName(answer.result)},
                       {QStringLiteral("time"), RelayMessages::timeText(QDateTime::currentDateTime())}};
    if (answer.reason != Reason::None) {
        object.insert(QStringLiteral("reason"), token(answer.reason));
        object.insert(QStringLiteral("text"), text(answer));
    }
    // Tied to the result, not to the reason: a refusal carries no code, and a failure carries it
    // even when it is 0.
    if (answer.result == Result::Failed)
        object.insert(QStringLiteral("code"), answer.code);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace CommandResult

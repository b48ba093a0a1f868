/*
 * Turns the bytes of a command message into either a request or a refusal that can be answered.
 * The checks run in a fixed order (size, JSON, object, id, command), and the first that fails
 * decides the reason. commandNamed() compares with the names that CommandResult writes, so
 * requests and answers spell commands alike.
 */
#include "CommandRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace {
using CommandResult::Reason;

bool validId(const QJsonValue& id) {
    if (id.isString())
        return !id.toString().isEmpty() && id.toString().size() <= CommandRequest::kMaxIdLength;
    return id.isDouble() && std::isfinite(id.toDouble());
}

std::optional<RemoteCommand> commandNamed(const QJsonValue& name) {
    for (RemoteCommand command : {RemoteCommand::Reset, RemoteCommand::Restart})
        if (name.isString() && name.toString() == CommandResult::commandName(command))
            return command;
    return std::nullopt;
}

CommandRequest::Parsed refused(Reason reason, QJsonValue id = QJsonValue::Null,
                               std::optional<RemoteCommand> command = std::nullopt) {
    return {std::nullopt, std::move(id), command, reason};
}
} // namespace

CommandRequest::Parsed CommandRequest::parse(const QByteArray& payload) {
    if (payload.size() > kMaxPayloadBytes)
        return refused(Reason::TooLarge);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    // The retry in brackets tells the two apart: 5 becomes [5], one element, so NotObject; an
    // empty payload yields no element and 1,2 yields two, so both are NotJson.
    if (error.error != QJsonParseError::NoError)
        // A number or a string alone is JSON too, though no document of Qt's.
        return refused(QJsonDocument::fromJson('[' + payload + ']').array().size() == 1 ? Reason::NotObject
                                                                                         : Reason::NotJson);
    if (!document.isObject())
        return refused(Reason::NotObject);
    const QJsonObject object = document.object();
    const std::optional<RemoteCommand> command = commandNamed(object.value(QStringLiteral("command")));
    const QJsonValue id = object.value(QStringLiteral("id"));
    // The id is checked first: with both wrong the reason is BadId, and a command that could be
    // read still goes into the refusal.
    if (!validId(id))
        return refused(Reason::BadId, QJsonValue::Null, command);
    if (!command)
        return refused(Reason::UnknownCommand, id);
    return {CommandRequest{id, *command}, {}, {}, Reason::None};
}

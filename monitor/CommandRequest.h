#pragma once
// A command for a relay as it comes from the broker: {"id": "..." or a number, "command": "reset" | "restart"}.
// Parsing never trusts the payload: anything else is refused with the reason, and with the id when one could
// be read, so that the sender can tell which request was refused.

#include "CommandResult.h"
#include "MonitorConfig.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

class CommandRequest {
public:
    static constexpr qsizetype kMaxPayloadBytes = 1024;
    static constexpr qsizetype kMaxIdLength = 64;

    QJsonValue id; // a non-empty string or a finite number, as sent
    RemoteCommand command = RemoteCommand::Reset;

    struct Parsed;
    static Parsed parse(const QByteArray& payload);
};

struct CommandRequest::Parsed {
    std::optional<CommandRequest> request;
    // Set when `request` is empty: what to answer.
    QJsonValue id;
    std::optional<RemoteCommand> command;
    CommandResult::Reason refusal = CommandResult::Reason::None;
};

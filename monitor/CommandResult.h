#pragma once
// The answer to a command on PREFIX/RELAY/command/result (not retained):
//   {"id", "relay", "command", "result", "reason", "text", "code", "time"}
// "id" is the request's own (a string or a number; null when the request had none that could be read),
// "command" null when the request named none we know. "result" is "accepted" (queued for the relay's line),
// then one of "done", "refused" or "failed". A refusal or failure carries "reason", a fixed token for
// programs, and "text", the same in Russian for people; a failure also the link's result "code".

#include "MonitorConfig.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>

namespace CommandResult {

enum class Result { Accepted, Done, Refused, Failed };

enum class Reason {
    None,
    TooLarge,         // the payload is longer than CommandRequest::kMaxPayloadBytes
    NotJson,
    NotObject,
    BadId,            // "id" missing, or not a string of 1 to CommandRequest::kMaxIdLength characters or a number
    UnknownCommand,   // "command" missing or not "reset" / "restart"
    NotAllowed,       // not in the relay's `commands=`
    NotAuthenticated, // the monitor logs in to the broker without a user
    Busy,             // the relay's queue of commands is full
    RelayLost,        // the relay does not answer (not yet, or no longer)
    FirmwareUnknown,
    FirmwareTooOld,   // below 26
    Restarting,       // within the pause after a restart
    Stopping,         // the monitor stopped before the relay's line carried it out
    NoAnswer,         // the relay did not answer the write
    LinkError,        // the write failed otherwise (a refusal by the relay, a damaged reply)
};

struct Answer {
    QJsonValue id;
    std::optional<RemoteCommand> command;
    Result result = Result::Accepted;
    Reason reason = Reason::None;
    std::int32_t code = 0;     // the link's result code of a failure
    std::int32_t firmware = 0; // for the text of FirmwareTooOld
};

// The token of the answer's reason and its Russian text ("" without a reason).
QString token(Reason reason);
QString text(const Answer& answer);
QByteArray json(const RelayConfig& relay, const Answer& answer);
QString resultName(Result result);
// "reset" / "restart".
QString commandName(RemoteCommand command);

} // namespace CommandResult

#pragma once
// The relays' commands that come through the broker. A message on PREFIX/RELAY/command is read on the
// broker's network thread, which refuses it at once (a bad request, a command not allowed for the relay, a
// monitor logged in without a user, a full queue) or queues it for the relay and answers "accepted". The
// relay's line thread carries it out between two cycles of the relay, under the panel's rules (firmware 26 and
// later, the pause after a restart), and answers "done", "failed" or "refused". Every answer is logged with
// the command's id. A message for a relay this monitor does not watch gets no answer: another monitor with
// the same prefix may watch that relay.

#include "CommandResult.h"
#include "CommandTarget.h"
#include "MonitorConfig.h"
#include "RelayCommands.h"
#include "TopicLayout.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class RemoteCommands {
public:
    // Publishes an answer (not retained); any thread, never blocks.
    using Reply = std::function<void(const QString& topic, const QByteArray& payload)>;

    // The config must outlive it.
    RemoteCommands(const MonitorConfig& config, Reply reply);

    // The topic filter to subscribe to; empty when no relay allows any command (then nothing is subscribed).
    QString subscription() const;
    // The relay's commands on offer: those allowed for it, when the monitor logs in with a user or the config
    // allows commands without one; none otherwise.
    std::vector<RemoteCommand> offered(const RelayConfig& relay) const;

    // The broker's network thread: a message on the subscription.
    void receive(const QString& topic, const QByteArray& payload);
    // The relay's line thread, between two of its cycles: carries out what waits for it.
    void carryOut(const RelayConfig& relay, const CommandTarget& target);
    // Once the lines have stopped: what still waits is refused, and so is every later command.
    void refuseWaiting();

private:
    struct Relay {
        const RelayConfig* config = nullptr;
        RelayCommands waiting;
        std::optional<std::chrono::steady_clock::time_point> restartedAt; // the line thread's own
    };

    const BrokerConfig& broker_;
    TopicLayout topics_;
    Reply reply_;
    std::map<QString, Relay> relays_; // by id; fixed before any thread uses it

    bool loginAllows() const { return !broker_.user.isEmpty() || broker_.allowUnauthenticatedCommands; }
    void answer(const RelayConfig& relay, const CommandResult::Answer& answer);
    CommandResult::Answer outcome(Relay& relay, const CommandRequest& request, const CommandTarget& target);
    CommandResult::Reason refusalBeforeWrite(const Relay& relay, const CommandTarget& target) const;
};

#pragma once
// What vkp-monitor watches and where it publishes, as read from its configuration file.

#include <QString>
#include <cstdint>
#include <vector>

// The relay's commands that may come through the broker (PREFIX/RELAY/command).
enum class RemoteCommand { Reset, Restart };

struct RelayConfig {
    QString id;            // the relay's part of every topic: letters, digits, '-' and '_'
    std::uint32_t address = 1;
    QString name;
    QString site;
    // Where the entries of its journal already published are kept (empty: in memory only), and the minutes
    // between two reads of it besides those at start and after its alarms (0: no others); its line's.
    QString journalFile = {};
    std::uint32_t journalInterval = 10;
    std::vector<RemoteCommand> commands = {}; // allowed through the broker; none unless `commands=` names them
};

struct LineConfig {
    QString id;
    QString port;          // a serial device path or name, as the panel takes it
    std::int32_t speed = 19200;
    // As the panel's line settings index them: parity 0 even, 1 odd, 2 none; stop bits 0 one, 1 two. The
    // default is the relay's factory setting: no parity, two stop bits.
    std::int32_t parity = 2;
    std::int32_t stopBits = 1;
    std::uint32_t readBudget = 100;  // ms a read waits for its reply
    std::uint32_t writeBudget = 100;
    std::uint32_t pollInterval = 1;  // ms between two cycles of one relay
    std::vector<RelayConfig> relays;
    std::uint32_t journalInterval = 10; // minutes between two reads of each relay's journal; 0: only on alarms
    std::uint32_t backOffLimit = 30; // s a relay that does not answer waits at most between two of its cycles
};

struct BrokerConfig {
    QString host = QStringLiteral("127.0.0.1");
    int port = 1883;
    QString clientId = QStringLiteral("vkp-monitor");
    QString prefix = QStringLiteral("vkp417");
    QString discoveryPrefix = QStringLiteral("homeassistant");
    QString user;
    QString password;      // never logged or printed
    QString caFile;        // TLS when not empty
    // A relay's state goes out when a value moved by more than `deadband` percent of its last published
    // value, when its link, alarms or relay contacts change, and at least every `stateInterval` seconds.
    std::uint32_t deadband = 1;
    std::uint32_t stateInterval = 10;
    // Commands are refused while the monitor logs in without a user, unless this says otherwise.
    bool allowUnauthenticatedCommands = false;
};

struct MonitorConfig {
    std::vector<LineConfig> lines;
    BrokerConfig broker;
    QString archiveFolder; // one folder per relay below it; no archive when empty
};

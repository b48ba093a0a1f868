/*
 * Turns the text of the configuration file into a MonitorConfig, or into one message about its
 * first fault. One pass over the sections fills the broker, the archive folder and the lines, and
 * sets the relay sections aside; the ports are compared next, and the relays are then added to
 * their lines. The helpers that fetch a key's value work on the section that section_ points at,
 * so it has to be set before they are called. A fault is noted by fail() and mostly does not end
 * the method that found it: the method goes on with a stand-by value, and read() drops the whole
 * configuration at the end.
 */
#include "MonitorConfigReader.h"

#include "CommandResult.h"
#include "GatewayAddress.h"
#include "MonitorStrings.h"
#include "PanelPort.h"
#include "PasswordFile.h"
#include "RegularFile.h"
#include "SerialLine.h"
#include "SlaveAddress.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {
// What follows the prefix is the id: "line.north" gives "north". A bare "line." gives an empty id
// and "line.a.b" gives "a.b", and validId() refuses both.
const QString kLinePrefix = QStringLiteral("line.");
const QString kRelayPrefix = QStringLiteral("relay.");
constexpr std::uint32_t kLowestBudget = 10; // the panel's settings window keeps its budgets in 10 … 5000 ms
constexpr std::uint32_t kHighestBudget = 5000;
// At most 999999999, which fits 32 bits, so the sum in asciiNumber() cannot overflow.
constexpr int kMaxDigits = 9; // every number the file holds fits; more digits are no number of it

// A relay's id becomes part of its topics and of file names in the monitor's folder, so a "/" or
// "." in it would change the topic's levels or clash with the monitor's own files there.
bool validId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return id.size() <= MonitorConfigReader::kMaxIdLength && pattern.match(id).hasMatch();
}

// ASCII digits only: no sign, blank, or digits of other scripts.
std::optional<std::uint32_t> asciiNumber(QStringView text) {
    if (text.isEmpty() || text.size() > kMaxDigits)
        return std::nullopt;
    std::uint32_t n = 0;
    for (QChar c : text) {
        // QChar::isDigit() would not do here: it also accepts digits of other scripts, and the
        // subtraction below would make wrong numbers of them.
        if (c < '0' || c > '9')
            return std::nullopt;
        // "502" goes 5, 50, 502. Leading zeros change nothing: "007" is 7.
        n = n * 10 + static_cast<std::uint32_t>(c.unicode() - '0');
    }
    return n;
}

// One or more levels of an MQTT topic. "+" and "#" are wildcards, which a topic to publish to may
// not hold, and names that begin with "$" are kept for the broker.
bool validTopicPart(const QString& topic) {
    if (topic.startsWith('$') || topic.contains('+') || topic.contains('#'))
        return false;
    // "plant/vkp" gives two levels and passes; "/plant", "plant/" and "a//b" each give an empty
    // level and are refused, as is an empty text.
    const QStringList levels = topic.split('/');
    return std::none_of(levels.cbegin(), levels.cend(), [](const QString& level) { return level.isEmpty(); });
}

// What two port names of one device or gateway have in common; empty for a name that is neither.
QString portIdentity(const QString& port) {
    const std::u16string name = port.toStdU16String();
    if (GatewayAddress::looksLikeGateway(name)) {
        const std::optional<GatewayAddress> address = GatewayAddress::parse(name);
        // The scheme is left out, so two addresses that differ in it alone count as one gateway.
        // Host names do not depend on case, hence the lower case.
        return address ? QString::fromStdString(address->host).toLower() + ':' + QString::number(address->port)
                       : QString();
    }
    if (!PanelPort::devicePathFits(name))
        return {};
    const std::optional<std::string> path = SerialLine::devicePath(name);
    if (!path)
        return {};
    const QString device = QString::fromStdString(*path);
    const QString canonical = QFileInfo(device).canonicalFilePath(); // a by-id link and its device are one
    // canonicalFilePath() is empty when the path does not exist, so an adapter that is unplugged
    // at the moment goes by its name as written, and its line is still accepted.
    return canonical.isEmpty() ? device : canonical;
}
} // namespace

// Faults of the file itself and of its INI syntax return at once; those of the contents are
// gathered by the reader, whose error_ decides the result.
MonitorConfigReader::Result MonitorConfigReader::read(const QString& path) {
    const RegularFile::Result file = RegularFile::read(path, kMaxFileBytes);
    if (!file.ok)
        return {std::nullopt,
                MonitorText::configFault.arg(path, path, file.unopened ? MonitorText::cannotRead : file.error)};
    const IniText ini(file.bytes);
    if (ini.fault())
        return {std::nullopt, MonitorText::configFault.arg(path, ini.fault()->where, ini.fault()->what)};
    // The file's mode goes along because a password written in this file is refused when others
    // may read the file.
    MonitorConfigReader reader(path, file.mode);
    MonitorConfig config;
    reader.readSections(ini, config);
    // A line without relays is no fault, it just has nothing to poll. This has to follow
    // readSections(), which adds the relays last; before that every line would look empty.
    std::erase_if(config.lines, [](const LineConfig& line) { return line.relays.empty(); });
    if (!reader.failed() && config.lines.empty())
        reader.fail(path, MonitorText::noLines);
    if (reader.failed())
        return {std::nullopt, reader.error_};
    return {std::move(config), {}};
}

void MonitorConfigReader::readSections(const IniText& ini, MonitorConfig& config) {
    // A [relay.ID] may stand above the [line.ID] it names, so relays wait here until all lines
    // have been read.
    std::vector<const IniSection*> relays;
    for (const IniSection& section : ini.sections()) {
        // Stops at the first section with a fault.
        if (failed())
            return;
        section_ = &section;
        if (section.name == QStringLiteral("broker")) {
            readBroker(config.broker);
        } else if (section.name == QStringLiteral("archive")) {
            checkKeys({QStringLiteral("folder")});
            config.archiveFolder = text("folder");
        } else if (section.name.startsWith(kLinePrefix)) {
            // Checked before the line is added: the 32nd passes and the 33rd is the fault. Lines
            // that have no relays count too, as they are dropped later.
            if (config.lines.size() == kMaxLines)
                fail('[' + section.name + ']', MonitorText::tooManyLines.arg(kMaxLines));
            config.lines.push_back(readLine(section));
        } else if (section.name.startsWith(kRelayPrefix)) {
            if (relays.size() == kMaxRelays)
                fail('[' + section.name + ']', MonitorText::tooManyRelays.arg(kMaxRelays));
            relays.push_back(&section);
        } else {
            fail('[' + section.name + ']', MonitorText::unknownSection);
        }
    }
    // Compares the lines before any relay is read, so a port given twice is reported ahead of a
    // relay's faults.
    checkPorts(config.lines);
    for (const IniSection* relay : relays)
        if (!failed())
            readRelay(*relay, config.lines);
}

void MonitorConfigReader::fail(const QString& where, const QString& what) {
    // The first message stays, because later ones may only follow from it. A message also serves
    // as the mark of failure, see failed(). The three texts go into one arg() call, so a "%1"
    // within a path or name is left as it is.
    if (!failed())
        error_ = MonitorText::configFault.arg(path_, where, what);
}

// For the key "speed" of the section "line.north" this is "[line.north] speed".
QString MonitorConfigReader::place(const QString& key) const { return '[' + section_->name + "] " + key; }

// Called before a section's values are read: a misspelt key such as "sped" is reported instead of
// quietly leaving the default speed in force.
void MonitorConfigReader::checkKeys(const QStringList& known) {
    for (const IniEntry& entry : section_->entries)
        if (!known.contains(entry.key))
            fail(place(entry.key), MonitorText::unknownKey);
}

// A missing key and one with an empty value both give an empty text, so callers treat "speed=" as
// if speed were not given. A text that is too long is still returned, but the fault has been noted
// by then.
QString MonitorConfigReader::text(const char* key, int maxLength) {
    const IniEntry* entry = section_->find(QString::fromLatin1(key));
    if (!entry)
        return {};
    if (entry->value.size() > maxLength)
        fail(place(entry->key), MonitorText::tooLongText.arg(maxLength));
    return entry->value;
}

// The fallback is returned for a key that is missing or empty, and after a fault too. It is not
// checked against the range itself.
std::uint32_t MonitorConfigReader::number(const char* key, std::uint32_t fallback, std::uint32_t low,
                                          std::uint32_t high) {
    const QString value = text(key);
    if (value.isEmpty())
        return fallback;
    // "-1", "1.5" and "0x10" give no number here, as the sign, the point and the "x" are not
    // digits.
    const std::optional<std::uint32_t> n = asciiNumber(value);
    if (!n || *n < low || *n > high) {
        fail(place(QString::fromLatin1(key)), MonitorText::notANumber.arg(low).arg(high));
        return fallback;
    }
    return *n;
}

QString MonitorConfigReader::topicPart(const char* key, const QString& fallback) {
    const QString value = text(key, kMaxTextLength);
    if (value.isEmpty())
        return fallback;
    // Only a value from the file is checked; the fallback is taken as it is.
    if (!validTopicPart(value))
        fail(place(QString::fromLatin1(key)), MonitorText::badTopic);
    return value;
}

bool MonitorConfigReader::flag(const char* key) {
    const QString value = text(key);
    if (value.isEmpty() || value == QStringLiteral("false"))
        return false;
    // Anything but the exact words is a fault, "True", "yes" and "1" included, and reads as false.
    if (value != QStringLiteral("true"))
        fail(place(QString::fromLatin1(key)), MonitorText::trueOrFalse);
    return value == QStringLiteral("true");
}

// A list of command names, each once: "reset", "restart" or "reset,restart"; empty for none.
std::vector<RemoteCommand> MonitorConfigReader::commands(const char* key) {
    std::vector<RemoteCommand> named;
    const QString value = text(key);
    if (value.isEmpty())
        return named;
    // "reset, restart" passes, since blanks around a name are cut. "reset," leaves an empty second
    // item, which matches no command and is a fault.
    for (const QString& item : value.split(',')) {
        const QString name = item.trimmed();
        std::optional<RemoteCommand> command;
        // A command added to RemoteCommand has to be added to this list as well, or its name is
        // refused here.
        for (RemoteCommand known : {RemoteCommand::Reset, RemoteCommand::Restart})
            if (name == CommandResult::commandName(known))
                command = known;
        if (!command || std::find(named.cbegin(), named.cend(), *command) != named.cend()) {
            fail(place(QString::fromLatin1(key)), MonitorText::commandsExpected);
            return {};
        }
        named.push_back(*command);
    }
    return named;
}

void MonitorConfigReader::readBroker(BrokerConfig& broker) {
    checkKeys({QStringLiteral("url"), QStringLiteral("client_id"), QStringLiteral("prefix"),
               QStringLiteral("discovery_prefix"), QStringLiteral("user"), QStringLiteral("password"),
               QStringLiteral("password_file"), QStringLiteral("ca_file"), QStringLiteral("deadband"),
               QStringLiteral("state_interval"), QStringLiteral("allow_unauthenticated_commands")});
    // The fields of `broker` come in with the defaults of BrokerConfig and serve as fallbacks
    // below, so a key that is not given leaves its default.
    readBrokerUrl(broker);
    if (const QString id = text("client_id", kMaxTextLength); !id.isEmpty())
        broker.clientId = id;
    broker.prefix = topicPart("prefix", broker.prefix);
    broker.discoveryPrefix = topicPart("discovery_prefix", broker.discoveryPrefix);
    broker.user = text("user", kMaxTextLength);
    broker.deadband = number("deadband", broker.deadband, 0, 100);
    broker.stateInterval = number("state_interval", broker.stateInterval, 1, 3600);
    broker.allowUnauthenticatedCommands = flag("allow_unauthenticated_commands");
    readCaFile(broker);
    // Has to come after the user is read: a password without a user is a fault.
    readPassword(broker);
}

void MonitorConfigReader::readBrokerUrl(BrokerConfig& broker) {
    const QString value = text("url");
    if (value.isEmpty())
        return;
    const QString where = place(QStringLiteral("url"));
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("mqtt") || url.host().isEmpty() ||
        !(url.path().isEmpty() || url.path() == QStringLiteral("/")))
        return fail(where, MonitorText::badUrl);
    if (!url.userInfo().isEmpty() || value.contains('@'))
        return fail(where, MonitorText::urlPart.arg(MonitorText::urlUser));
    if (url.hasQuery())
        return fail(where, MonitorText::urlPart.arg(MonitorText::urlQuery));
    if (url.hasFragment())
        return fail(where, MonitorText::urlPart.arg(MonitorText::urlFragment));
    // The port as written: QUrl would take digits of other scripts in a host name as ASCII ones.
    const QString authority = value.section(QStringLiteral("://"), 1).section('/', 0, 0);
    // In "[::1]:1883" the last colon starts the port. In "[::1]" it belongs to the address, which
    // the closing bracket gives away in the next line.
    const qsizetype colon = authority.lastIndexOf(':');
    const bool hasPort = colon >= 0 && !authority.endsWith(']');
    if (hasPort && (!asciiNumber(authority.mid(colon + 1)) || url.port() < 1))
        return fail(where, MonitorText::urlPort);
    if (std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.isDigit() && c.unicode() > 127; }))
        return fail(where, MonitorText::badUrl);
    broker.host = url.host();
    // QUrl returns the argument when the url names no port, so the default of 1883 remains.
    broker.port = url.port(broker.port);
}

void MonitorConfigReader::readCaFile(BrokerConfig& broker) {
    broker.caFile = text("ca_file");
    if (broker.caFile.isEmpty())
        return;
    // Looked at while the configuration is read, so a wrong path is reported as a fault of its key
    // at start and not first by a failing connection.
    const RegularFile::Result file = RegularFile::check(broker.caFile, kMaxCaFileBytes);
    if (file.unopened)
        fail(place(QStringLiteral("ca_file")), MonitorText::caFileMissing.arg(broker.caFile));
    else if (!file.ok)
        fail(place(QStringLiteral("ca_file")), MonitorText::caFileRefused.arg(broker.caFile, file.error));
}

void MonitorConfigReader::readPassword(BrokerConfig& broker) {
    // The password itself is kept out of every message.
    const QString inline_ = text("password");
    const QString file = text("password_file");
    if (!inline_.isEmpty() && !file.isEmpty())
        return fail(place(QStringLiteral("password_file")), MonitorText::bothPasswords);
    if ((!inline_.isEmpty() || !file.isEmpty()) && broker.user.isEmpty())
        return fail(place(inline_.isEmpty() ? QStringLiteral("password_file") : QStringLiteral("password")),
                    MonitorText::passwordWithoutUser);
    // The mode is that of the configuration file, which holds the password in this case. A
    // password_file keeps the password out of it, so this check does not apply then.
    if (!inline_.isEmpty() && PasswordFile::shared(mode_))
        return fail(place(QStringLiteral("password")),
                    MonitorText::passwordInSharedFile.arg(PasswordFile::modeText(mode_)));
    broker.password = inline_;
    if (file.isEmpty())
        return;
    PasswordFile::Result result = PasswordFile::read(file, kMaxPasswordFileBytes);
    if (!result.ok)
        fail(place(QStringLiteral("password_file")), result.error);
    broker.password = result.password;
}

LineConfig MonitorConfigReader::readLine(const IniSection& section) {
    checkKeys({QStringLiteral("port"), QStringLiteral("speed"), QStringLiteral("parity"), QStringLiteral("stop_bits"),
               QStringLiteral("read_budget"), QStringLiteral("write_budget"), QStringLiteral("poll_interval"),
               QStringLiteral("journal_interval"), QStringLiteral("backoff_limit")});
    // The defaults of LineConfig are the fallbacks for the numbers below.
    LineConfig line;
    line.id = section.name.mid(kLinePrefix.size());
    if (!validId(line.id))
        fail('[' + section.name + ']', MonitorText::badId);
    line.port = text("port");
    if (line.port.isEmpty())
        fail(place(QStringLiteral("port")), MonitorText::missing);
    else if (portIdentity(line.port).isEmpty())
        fail(place(QStringLiteral("port")), MonitorText::badPortName);
    // The range alone would let 12000 through; the next check leaves the two speeds.
    line.speed = static_cast<std::int32_t>(number("speed", 19200, 9600, 19200));
    if (line.speed != 9600 && line.speed != 19200)
        fail(place(QStringLiteral("speed")), MonitorText::notANumber.arg(9600).arg(19200));
    readFraming(line);
    line.readBudget = number("read_budget", line.readBudget, kLowestBudget, kHighestBudget);
    line.writeBudget = number("write_budget", line.writeBudget, kLowestBudget, kHighestBudget);
    line.pollInterval = number("poll_interval", line.pollInterval, 1, 60000);
    line.backOffLimit = number("backoff_limit", line.backOffLimit, 1, 300);
    line.journalInterval = number("journal_interval", line.journalInterval, 0, kMaxJournalInterval);
    return line;
}

// Turns the words and counts of the file into the indexes that LineConfig holds.
void MonitorConfigReader::readFraming(LineConfig& line) {
    // A word's position is the value stored: even 0, odd 1, none 2. Reordering the list would set
    // another parity; indexOf() gives -1 for a word that is not in it.
    static const QStringList parities{QStringLiteral("even"), QStringLiteral("odd"), QStringLiteral("none")};
    const QString parity = text("parity");
    if (!parity.isEmpty()) {
        line.parity = static_cast<std::int32_t>(parities.indexOf(parity));
        if (line.parity < 0)
            fail(place(QStringLiteral("parity")), MonitorText::badParity);
    }
    // The file gives the number of stop bits, the field holds an index: 2, also the fallback,
    // becomes 1, and 1 becomes 0.
    line.stopBits = static_cast<std::int32_t>(number("stop_bits", 2, 1, 2)) - 1;
}

// Runs its comparisons only while there is no fault, so every port has an identity here:
// readLine() has refused those without one, and two empty identities would count as equal.
void MonitorConfigReader::checkPorts(const std::vector<LineConfig>& lines) {
    for (auto line = lines.begin(); line != lines.end() && !failed(); ++line)
        for (auto earlier = lines.begin(); earlier != line; ++earlier)
            if (portIdentity(earlier->port) == portIdentity(line->port)) {
                // Written out instead of using place(), because section_ still points at the last
                // section read, not at this line's.
                fail('[' + kLinePrefix + line->id + "] port", MonitorText::portTwice.arg(earlier->id));
                break;
            }
}

void MonitorConfigReader::readRelay(const IniSection& section, std::vector<LineConfig>& lines) {
    // The pass over the sections has left section_ at its last one, and the helpers below need
    // this relay's.
    section_ = &section;
    checkKeys({QStringLiteral("line"), QStringLiteral("address"), QStringLiteral("name"), QStringLiteral("site"),
               QStringLiteral("commands")});
    RelayConfig relay;
    relay.id = section.name.mid(kRelayPrefix.size());
    if (!validId(relay.id))
        fail('[' + section.name + ']', MonitorText::badId);
    const QString lineId = text("line");
    // The iterator stays valid to the end of the method, as no line is added any more.
    auto line = std::find_if(lines.begin(), lines.end(), [&](const LineConfig& l) { return l.id == lineId; });
    if (lineId.isEmpty())
        return fail(place(QStringLiteral("line")), MonitorText::missing);
    if (line == lines.end())
        return fail(place(QStringLiteral("line")), MonitorText::unknownLine.arg(lineId));
    const QString address = text("address");
    const std::optional<int> parsed = SlaveAddress::parse(address.toStdU16String());
    if (address.isEmpty())
        return fail(place(QStringLiteral("address")), MonitorText::missing);
    if (!parsed)
        return fail(place(QStringLiteral("address")),
                    MonitorText::notANumber.arg(SlaveAddress::kLowest).arg(SlaveAddress::kHighest));
    relay.address = static_cast<std::uint32_t>(*parsed);
    // An address has to be unique on its own line only: relay 5 may exist on two lines, since each
    // has its own port.
    for (const RelayConfig& other : line->relays)
        if (other.address == relay.address)
            return fail(place(QStringLiteral("address")),
                        MonitorText::addressTwice.arg(relay.address).arg(other.id, line->id));
    relay.name = text("name", kMaxTextLength);
    relay.site = text("site", kMaxTextLength);
    relay.commands = commands("commands");
    if (relay.name.isEmpty())
        relay.name = relay.id;
    // A relay section has no key for this, so the line's value is copied. journalFile stays empty
    // here; MonitorService fills it in afterwards.
    relay.journalInterval = line->journalInterval;
    line->relays.push_back(relay);
}

#include "MonitorConfigReader.h"

#include "MonitorStrings.h"
#include "PasswordFile.h"
#include "SlaveAddress.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {
const QString kLinePrefix = QStringLiteral("line.");
const QString kRelayPrefix = QStringLiteral("relay.");
constexpr std::uint32_t kLowestBudget = 10; // the panel's settings window keeps its budgets in 10 … 5000 ms
constexpr std::uint32_t kHighestBudget = 5000;

bool validId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return pattern.match(id).hasMatch();
}
} // namespace

MonitorConfigReader::MonitorConfigReader(const QString& path) : ini_(path, QSettings::IniFormat), path_(path) {}

MonitorConfigReader::Result MonitorConfigReader::read(const QString& path) {
    if (!QFileInfo(path).isReadable())
        return {std::nullopt, MonitorText::configFault.arg(path, path, MonitorText::cannotRead)};
    MonitorConfigReader reader(path);
    MonitorConfig config;
    reader.readBroker(config.broker);
    config.archiveFolder = reader.ini_.value(QStringLiteral("archive/folder")).toString();
    const QStringList groups = reader.ini_.childGroups();
    for (const QString& group : groups)
        if (group.startsWith(kLinePrefix) && !reader.failed())
            config.lines.push_back(reader.readLine(group));
    for (const QString& group : groups)
        if (group.startsWith(kRelayPrefix) && !reader.failed())
            reader.readRelay(group, config.lines);
    std::erase_if(config.lines, [](const LineConfig& line) { return line.relays.empty(); });
    if (!reader.failed() && config.lines.empty())
        reader.fail(path, MonitorText::noLines);
    if (reader.failed())
        return {std::nullopt, reader.error_};
    return {std::move(config), {}};
}

void MonitorConfigReader::fail(const QString& where, const QString& what) {
    if (!failed())
        error_ = MonitorText::configFault.arg(path_, where, what);
}

QString MonitorConfigReader::text(const QString& key) {
    // QSettings splits an unquoted value at its commas ("Лифт 1, подъезд 2"): joined again.
    const QVariant value = ini_.value(key);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", ")).trimmed();
    return value.toString().trimmed();
}

std::uint32_t MonitorConfigReader::number(const QString& key, std::uint32_t fallback, std::uint32_t low,
                                          std::uint32_t high) {
    const QString value = text(key);
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const std::uint32_t n = value.toUInt(&ok);
    if (!ok || n < low || n > high)
        fail('[' + ini_.group() + "] " + key, MonitorText::notANumber.arg(low).arg(high));
    return n;
}

std::uint32_t MonitorConfigReader::slaveAddress(const QString& key, std::uint32_t fallback) {
    const QString value = text(key);
    if (value.isEmpty())
        return fallback;
    const std::optional<int> address = SlaveAddress::parse(value.toStdU16String());
    if (!address)
        fail('[' + ini_.group() + "] " + key, MonitorText::notANumber.arg(SlaveAddress::kLowest).arg(SlaveAddress::kHighest));
    return address ? static_cast<std::uint32_t>(*address) : fallback;
}

void MonitorConfigReader::readBroker(BrokerConfig& broker) {
    ini_.beginGroup(QStringLiteral("broker"));
    readBrokerUrl(broker);
    auto take = [this](const char* key, QString& field) {
        const QString value = text(QString::fromLatin1(key));
        if (!value.isEmpty())
            field = value;
    };
    take("client_id", broker.clientId);
    take("prefix", broker.prefix);
    take("discovery_prefix", broker.discoveryPrefix);
    take("user", broker.user);
    take("ca_file", broker.caFile);
    if (!broker.caFile.isEmpty() && !QFileInfo(broker.caFile).isReadable())
        fail(QStringLiteral("[broker] ca_file"), MonitorText::caFileMissing.arg(broker.caFile));
    readPassword(broker);
    ini_.endGroup();
}

void MonitorConfigReader::readBrokerUrl(BrokerConfig& broker) {
    const QString value = text(QStringLiteral("url"));
    if (value.isEmpty())
        return;
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("mqtt") || url.host().isEmpty() ||
        !(url.path().isEmpty() || url.path() == QStringLiteral("/"))) {
        fail(QStringLiteral("[broker] url"), MonitorText::badUrl);
        return;
    }
    broker.host = url.host();
    broker.port = url.port(broker.port);
}

void MonitorConfigReader::readPassword(BrokerConfig& broker) {
    // The password itself is kept out of every message.
    const QString inline_ = text(QStringLiteral("password"));
    const QString file = text(QStringLiteral("password_file"));
    if (!inline_.isEmpty() && !file.isEmpty()) {
        fail(QStringLiteral("[broker] password_file"), MonitorText::bothPasswords);
        return;
    }
    broker.password = inline_;
    if (file.isEmpty())
        return;
    PasswordFile::Result result = PasswordFile::read(file);
    if (!result.ok)
        fail(QStringLiteral("[broker] password_file"), result.error);
    broker.password = result.password;
}

LineConfig MonitorConfigReader::readLine(const QString& group) {
    LineConfig line;
    line.id = group.mid(kLinePrefix.size());
    const QString where = '[' + group + ']';
    if (!validId(line.id))
        fail(where, MonitorText::badId);
    ini_.beginGroup(group);
    line.port = text(QStringLiteral("port"));
    if (line.port.isEmpty())
        fail(where + QStringLiteral(" port"), MonitorText::missing);
    line.speed = static_cast<std::int32_t>(number(QStringLiteral("speed"), 19200, 9600, 19200));
    if (line.speed != 9600 && line.speed != 19200)
        fail(where + QStringLiteral(" speed"), MonitorText::notANumber.arg(9600).arg(19200));
    readFraming(line, where);
    line.readBudget = number(QStringLiteral("read_budget"), line.readBudget, kLowestBudget, kHighestBudget);
    line.writeBudget = number(QStringLiteral("write_budget"), line.writeBudget, kLowestBudget, kHighestBudget);
    line.pollInterval = number(QStringLiteral("poll_interval"), line.pollInterval, 1, 60000);
    ini_.endGroup();
    return line;
}

void MonitorConfigReader::readFraming(LineConfig& line, const QString& where) {
    static const QStringList parities{QStringLiteral("even"), QStringLiteral("odd"), QStringLiteral("none")};
    const QString parity = text(QStringLiteral("parity"));
    if (!parity.isEmpty()) {
        line.parity = static_cast<std::int32_t>(parities.indexOf(parity));
        if (line.parity < 0)
            fail(where + QStringLiteral(" parity"), MonitorText::badParity);
    }
    line.stopBits = static_cast<std::int32_t>(number(QStringLiteral("stop_bits"), 2, 1, 2)) - 1;
}

void MonitorConfigReader::readRelay(const QString& group, std::vector<LineConfig>& lines) {
    RelayConfig relay;
    relay.id = group.mid(kRelayPrefix.size());
    const QString where = '[' + group + ']';
    if (!validId(relay.id))
        fail(where, MonitorText::badId);
    ini_.beginGroup(group);
    const QString lineId = text(QStringLiteral("line"));
    relay.address = slaveAddress(QStringLiteral("address"), relay.address);
    relay.name = text(QStringLiteral("name"));
    relay.site = text(QStringLiteral("site"));
    ini_.endGroup();
    if (relay.name.isEmpty())
        relay.name = relay.id;
    auto line = std::find_if(lines.begin(), lines.end(), [&](const LineConfig& l) { return l.id == lineId; });
    if (line == lines.end()) {
        fail(where + QStringLiteral(" line"), MonitorText::unknownLine.arg(lineId));
        return;
    }
    line->relays.push_back(relay);
}

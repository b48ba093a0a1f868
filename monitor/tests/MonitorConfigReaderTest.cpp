#include "MonitorConfigReader.h"
#include "MonitorStrings.h"
#include "QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MonitorConfigReaderTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& text, QFile::Permissions permissions =
                                                                  QFile::ReadOwner | QFile::WriteOwner) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        file.setPermissions(permissions);
        return path;
    }
};

const QByteArray kLineAndRelay = "[line.east]\nport=/dev/ttyUSB0\n[relay.lift1]\nline=east\naddress=3\n";

TEST_F(MonitorConfigReaderTest, ReadsLinesRelaysAndBroker) {
    const QString path = write("monitor.ini", "[broker]\n"
                                              "url=mqtt://broker.example:1884\n"
                                              "client_id=house-7\n"
                                              "prefix=lifts\n"
                                              "user=agent\n"
                                              "password=s3cret\n"
                                              "[archive]\nfolder=/var/lib/vkp-monitor\n"
                                              "[line.east]\nport=/dev/ttyUSB0\nspeed=9600\nread_budget=200\nparity=even\nstop_bits=1\n"
                                              "[line.west]\nport=ttyUSB1\n"
                                              "[relay.lift1]\nline=east\naddress=3\n"
                                              "name=Лифт 1, подъезд 2\nsite=Садовая 5\n"
                                              "[relay.lift2]\nline=east\naddress=4\n"
                                              "[relay.pump]\nline=west\naddress=1\n");
    const MonitorConfigReader::Result result = MonitorConfigReader::read(path);
    ASSERT_TRUE(result.config) << result.error.toStdString();
    const MonitorConfig& config = *result.config;
    EXPECT_EQ(config.broker.host, "broker.example");
    EXPECT_EQ(config.broker.port, 1884);
    EXPECT_EQ(config.broker.clientId, "house-7");
    EXPECT_EQ(config.broker.prefix, "lifts");
    EXPECT_EQ(config.broker.discoveryPrefix, "homeassistant");
    EXPECT_EQ(config.broker.user, "agent");
    EXPECT_EQ(config.broker.password, "s3cret");
    EXPECT_EQ(config.archiveFolder, "/var/lib/vkp-monitor");
    ASSERT_EQ(config.lines.size(), 2u);
    const LineConfig& east = config.lines[0];
    EXPECT_EQ(east.id, "east");
    EXPECT_EQ(east.port, "/dev/ttyUSB0");
    EXPECT_EQ(east.speed, 9600);
    EXPECT_EQ(east.readBudget, 200u);
    EXPECT_EQ(east.writeBudget, 100u);
    EXPECT_EQ(east.parity, 0);
    EXPECT_EQ(east.stopBits, 0);
    EXPECT_EQ(config.lines[1].parity, 2); // the relay's factory setting
    EXPECT_EQ(config.lines[1].stopBits, 1);
    ASSERT_EQ(east.relays.size(), 2u);
    EXPECT_EQ(east.relays[0].id, "lift1");
    EXPECT_EQ(east.relays[0].address, 3u);
    EXPECT_EQ(east.relays[0].name, QStringLiteral("Лифт 1, подъезд 2"));
    EXPECT_EQ(east.relays[0].site, QStringLiteral("Садовая 5"));
    EXPECT_EQ(east.relays[1].name, "lift2"); // no name: the id
    EXPECT_EQ(config.lines[1].speed, 19200);
    ASSERT_EQ(config.lines[1].relays.size(), 1u);
    EXPECT_EQ(config.lines[1].relays[0].id, "pump");
}

TEST_F(MonitorConfigReaderTest, DefaultsWithoutBrokerSection) {
    const MonitorConfigReader::Result result = MonitorConfigReader::read(write("monitor.ini", kLineAndRelay));
    ASSERT_TRUE(result.config) << result.error.toStdString();
    EXPECT_EQ(result.config->broker.host, "127.0.0.1");
    EXPECT_EQ(result.config->broker.port, 1883);
    EXPECT_TRUE(result.config->broker.password.isEmpty());
    EXPECT_TRUE(result.config->archiveFolder.isEmpty());
}

TEST_F(MonitorConfigReaderTest, FaultsNameTheirPlace) {
    struct Case {
        const char* text;
        QString where;
        QString what;
    };
    const Case cases[] = {
        {"[broker]\nurl=http://host:1883\n", "[broker] url", MonitorText::badUrl},
        {"[broker]\nurl=mqtt://:1883\n", "[broker] url", MonitorText::badUrl},
        {"[broker]\nurl=mqtt://host:1883/path\n", "[broker] url", MonitorText::badUrl},
        {"[line.north]\nport=x\nspeed=4800\n", "[line.north] speed", MonitorText::notANumber.arg(9600).arg(19200)},
        {"[line.north]\nport=x\nspeed=14400\n", "[line.north] speed", MonitorText::notANumber.arg(9600).arg(19200)},
        {"[line.north]\nread_budget=5\nport=x\n", "[line.north] read_budget", MonitorText::notANumber.arg(10).arg(5000)},
        {"[line.north]\nspeed=9600\n", "[line.north] port", MonitorText::missing},
        {"[line.north]\nport=x\nparity=mark\n", "[line.north] parity", MonitorText::badParity},
        {"[line.north]\nport=x\nstop_bits=3\n", "[line.north] stop_bits", MonitorText::notANumber.arg(1).arg(2)},
        {"[relay.lift9]\nline=south\n", "[relay.lift9] line", MonitorText::unknownLine.arg("south")},
        {"[relay.lift9]\nline=east\naddress=0\n", "[relay.lift9] address", MonitorText::notANumber.arg(1).arg(247)},
        {"[relay.lift9]\nline=east\naddress=two\n", "[relay.lift9] address", MonitorText::notANumber.arg(1).arg(247)},
        {"[relay.lift9]\nline=east\naddress=248\n", "[relay.lift9] address", MonitorText::notANumber.arg(1).arg(247)},
        {"[relay.lift9]\nline=east\naddress=300\n", "[relay.lift9] address", MonitorText::notANumber.arg(1).arg(247)},
        {"[relay.lift9]\nline=east\naddress=+5\n", "[relay.lift9] address", MonitorText::notANumber.arg(1).arg(247)},
        {"[relay.lift9]\nline=east\naddress=4294967297\n", "[relay.lift9] address", MonitorText::notANumber.arg(1).arg(247)},
        {"[relay.lift%2B9]\nline=east\n", "[relay.lift+9]", MonitorText::badId},
        {"[broker]\npassword=a\npassword_file=/etc/x\n", "[broker] password_file", MonitorText::bothPasswords},
        {"[broker]\nca_file=/nonexistent/ca.crt\n", "[broker] ca_file", MonitorText::caFileMissing.arg("/nonexistent/ca.crt")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A file of its own per case: QSettings keeps what it read of a path while size and time look unchanged.
        const QString path = write(QStringLiteral("monitor%1.ini").arg(++n), kLineAndRelay + c.text);
        const MonitorConfigReader::Result result = MonitorConfigReader::read(path);
        EXPECT_FALSE(result.config);
        EXPECT_EQ(result.error, MonitorText::configFault.arg(path, c.where, c.what));
    }
}

TEST_F(MonitorConfigReaderTest, NoRelayIsAFault) {
    const QString path = write("monitor.ini", "[line.east]\nport=/dev/ttyUSB0\n");
    EXPECT_EQ(MonitorConfigReader::read(path).error, MonitorText::configFault.arg(path, path, MonitorText::noLines));
    const QString missing = dir_.filePath("none.ini");
    EXPECT_EQ(MonitorConfigReader::read(missing).error,
              MonitorText::configFault.arg(missing, missing, MonitorText::cannotRead));
}

TEST_F(MonitorConfigReaderTest, PasswordFileOnlyTheOwnerMayRead) {
    struct Case {
        QFile::Permissions permissions;
        bool accepted;
    };
    const Case cases[] = {
        {QFile::ReadOwner | QFile::WriteOwner, true},
        {QFile::ReadOwner, true},
        {QFile::ReadOwner | QFile::ReadGroup, false},
        {QFile::ReadOwner | QFile::ReadOther, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.permissions));
        const QString secret = write("password", "pa55 word\n", c.permissions);
        const QString path = write(QStringLiteral("monitor%1.ini").arg(int(c.permissions)), kLineAndRelay + "[broker]\nuser=agent\npassword_file=" +
                                                      secret.toUtf8() + "\n");
        const MonitorConfigReader::Result result = MonitorConfigReader::read(path);
        EXPECT_EQ(bool(result.config), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(result.config->broker.password, "pa55 word");
        } else {
            EXPECT_TRUE(result.error.contains(MonitorText::passwordFileShared.arg(secret).section('(', 0, 0)))
                << result.error.toStdString();
            EXPECT_FALSE(result.error.contains("pa55")); // the password never shows
        }
    }
}

} // namespace

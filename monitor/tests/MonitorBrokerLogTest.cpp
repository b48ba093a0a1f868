// vkp-monitor as a process against brokers that refuse it: a CA that did not sign the broker's certificate,
// a certificate for another host name, a wrong password, no login at all. Each failure is one warning with
// the broker's address and the reason while the monitor keeps trying with a growing pause (its debug lines);
// the right settings connect; SIGTERM ends it at once in every such state.

#include "MonitorStrings.h"
#include "MosquittoBroker.h"
#include "QStringPrinter.h"
#include "SimulatorProcess.h"
#include "UnansweredListener.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>

namespace {

constexpr int kWait = 30000;        // ms: generous, only for "does it come at all"
constexpr int kSigtermAnswer = 3000; // ms: a stop within a second, with room for a loaded machine

class Monitor {
public:
    explicit Monitor(const QByteArray& broker) {
        QFile file(dir_.filePath("monitor.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[broker]\n" + broker + "\n[line.east]\nport=/dev/ttyVKP-NONE\n[relay.lift1]\nline=east\naddress=1\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_LOGGING_RULES", "vkp.mqtt.debug=true");
        environment.insert("XDG_STATE_HOME", dir_.path()); // its alarm events wait here, not in the user's home
        process_.setProcessEnvironment(environment);
        process_.start(program("vkp-monitor"), {"--config", file.fileName()});
        EXPECT_TRUE(process_.waitForStarted(kWait));
    }
    ~Monitor() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kWait);
        }
    }
    // The lines of vkp.mqtt so far that hold `text`.
    QStringList lines(const QString& text) {
        log_ += QString::fromLocal8Bit(process_.readAllStandardError());
        QStringList found;
        for (const QString& line : log_.split('\n'))
            if (line.startsWith("vkp.mqtt: ") && line.contains(text))
                found << line.mid(10);
        return found;
    }
    bool waitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
        while (!condition())
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                process_.waitForReadyRead(100);
        return true;
    }
    // SIGTERM; true when the monitor ended cleanly at once.
    bool stops() {
        process_.terminate();
        return process_.waitForFinished(kSigtermAnswer) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }
    const QString& log() const { return log_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString log_;
};

// A password file for the owner alone in `dir`; its path.
QString passwordFile(const QTemporaryDir& dir, const QByteArray& password) {
    QFile file(dir.filePath("secret"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(password + '\n');
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.fileName();
}

// A try at debug level, and the warning of a kind of failure, say so: their texts after the address and the
// reason, up to the pause.
const QString kTry = MonitorText::logBrokerTry.section("%2", 1).section("%3", 0, 0);
const QString kWarning = MonitorText::logBrokerFailure.section("%2", 1).section("%3", 0, 0);

// The warning's beginning: the broker's address, not connected.
QString notConnected(int port) {
    return MonitorText::logBrokerFailure.section("%2", 0, 0).arg(QStringLiteral("127.0.0.1:%1").arg(port));
}

QByteArray urlOf(int port) { return "url=mqtt://127.0.0.1:" + QByteArray::number(port) + '\n'; }

TEST(MonitorBrokerLogTest, EachRefusalIsOneWarningWithAddressAndReasonWhileItKeepsTrying) {
    MosquittoBroker tls;
    ASSERT_TRUE(tls.useTls("127.0.0.1"));
    ASSERT_TRUE(tls.start());
    MosquittoBroker otherName;
    ASSERT_TRUE(otherName.useTls("broker.vkp.test"));
    ASSERT_TRUE(otherName.start());
    MosquittoBroker login;
    ASSERT_TRUE(login.requireLogin("agent", "s3cret"));
    ASSERT_TRUE(login.start());
    struct Case {
        const char* name;
        int port;
        QByteArray broker;
        bool withPasswordFile;
        QString reason;
    };
    const Case cases[] = {
        {"wrong CA", tls.port(), "ca_file=" + tls.otherCaFile().toUtf8(), false, "certificate verify failed"},
        {"wrong host name", otherName.port(), "ca_file=" + otherName.caFile().toUtf8(), false,
         "host name verification failed"},
        {"wrong password", login.port(), "user=agent", true, "not authorised"},
        {"no login", login.port(), "", false, "not authorised"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray broker = urlOf(c.port) + c.broker;
        QTemporaryDir secrets;
        if (c.withPasswordFile)
            broker += "\npassword_file=" + passwordFile(secrets, "pa55-wrong").toUtf8();
        Monitor monitor(broker);
        // Two tries: a pause of 1 s after the first, of 2 s after the second.
        ASSERT_TRUE(monitor.waitFor([&] { return monitor.lines(kTry).size() >= 2; }))
            << monitor.log().toStdString();
        const QStringList tries = monitor.lines(kTry);
        EXPECT_TRUE(tries[0].endsWith(kTry + "1 с")) << tries[0].toStdString();
        EXPECT_TRUE(tries[1].endsWith(kTry + "2 с")) << tries[1].toStdString();
        const QStringList warnings = monitor.lines(kWarning);
        ASSERT_EQ(warnings.size(), 1) << monitor.log().toStdString();
        EXPECT_TRUE(warnings[0].startsWith(notConnected(c.port)))
            << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(c.reason)) << warnings[0].toStdString();
        EXPECT_FALSE(monitor.log().contains("pa55")); // the password never shows
        EXPECT_TRUE(monitor.stops());
    }
}

TEST(MonitorBrokerLogTest, TheRightCaHostAndLoginConnect) {
    MosquittoBroker tls;
    ASSERT_TRUE(tls.useTls("127.0.0.1"));
    ASSERT_TRUE(tls.requireLogin("agent", "s3cret"));
    ASSERT_TRUE(tls.start());
    QTemporaryDir secrets;
    Monitor monitor(urlOf(tls.port()) + "ca_file=" + tls.caFile().toUtf8() + "\nuser=agent\npassword_file=" +
                    passwordFile(secrets, "s3cret").toUtf8());
    const QString connected = MonitorText::logBrokerConnected.arg(QStringLiteral("127.0.0.1:%1").arg(tls.port()));
    EXPECT_TRUE(monitor.waitFor([&] { return monitor.lines(connected).contains(connected); })) << monitor.log().toStdString();
    EXPECT_TRUE(monitor.lines(kWarning).isEmpty()) << monitor.log().toStdString();
    EXPECT_FALSE(monitor.log().contains("s3cret"));
    EXPECT_TRUE(monitor.stops());
}

TEST(MonitorBrokerLogTest, SigtermEndsItWhileItConnectsOrWaits) {
    MosquittoBroker absent; // never started: every try is refused at once
    UnansweredListener silent; // a connection that never completes
    struct Case {
        const char* name;
        int port;
        QString reached; // a log line that says the state is reached
    };
    for (const Case& c : {Case{"between tries", absent.port(), notConnected(absent.port())},
                          Case{"connecting", silent.port(),
                               "vkp.monitor: " + MonitorText::logLinePolls.arg("east").arg(1).arg("/dev/ttyVKP-NONE")}}) {
        SCOPED_TRACE(c.name);
        Monitor monitor(urlOf(c.port));
        ASSERT_TRUE(monitor.waitFor([&] {
            monitor.lines(c.reached);
            return monitor.log().contains(c.reached);
        })) << monitor.log().toStdString();
        EXPECT_TRUE(monitor.stops()) << monitor.log().toStdString();
    }
}

} // namespace

// vkp-monitor as a process against hostile configurations: each is refused with exit status 2 and its one
// line at once, without blocking on a FIFO or reading more than the size limit into memory.

#include "MonitorConfigReader.h"
#include "MonitorStrings.h"
#include "QStringPrinter.h"
#include "SimulatorProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Runs the real vkp-monitor once for each hostile configuration and compares how it ends with what
// the table expects. The fixture makes the files and FIFOs in a temporary folder, and the test
// pairs each configuration with the place and the reason that the refusal must name. A loop then
// starts one process at a time, waits for its end, and checks exit code, standard error and peak
// memory. The expected texts come from MonitorText, so a reworded message needs no change here.
constexpr int kRefusalWait = 5000;          // ms: "at once", with room for a loaded machine
constexpr long kMemoryBoundKiB = 300 * 1024; // the largest child's peak; a read without a bound takes GBs

// The largest resident size any child of this test process reached, in KiB.
long childrenPeakKiB() {
    // RUSAGE_CHILDREN covers only children that have ended and been waited for, so this must be
    // called after waitForFinished(). It is a high-water mark that never falls: once one case
    // exceeds the bound, the later cases report it too.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

class MonitorHostileConfigTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& text) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // Nothing here opens the writing end, so a monitor that opened the FIFO in the ordinary
    // blocking way would hang until the wait runs out.
    QString fifo(const QString& name) {
        const QString path = dir_.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
};

const QByteArray kLineAndRelay = "[line.east]\nport=/dev/ttyUSB0\n[relay.lift1]\nline=east\naddress=3\n";

TEST_F(MonitorHostileConfigTest, EachIsRefusedAtOnceWithItsLine) {
    const QString folder = dir_.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString configFifo = fifo("config.fifo");
    const QString secretFifo = fifo("secret.fifo");
    const QString caFifo = fifo("ca.fifo");
    // A valid 64-byte configuration followed by exactly kMaxFileBytes of filler, so the file is 64
    // bytes over the limit and its size alone is the reason to refuse it.
    const QString big = write("big.ini", kLineAndRelay + QByteArray(MonitorConfigReader::kMaxFileBytes, ';'));
    const QString longId = write("long-id.ini", "[line.east]\nport=x\n[relay." + QByteArray(10 << 20, 'r') + "]\n");
    // Each section takes 30 bytes plus the digits of its number, about 3.5 MB in all, so the case
    // expects the size limit to stop the file before its 100000 relays matter.
    QByteArray sections = "[line.east]\nport=x\n";
    for (int i = 0; i < 100000; ++i)
        sections += "[relay.r" + QByteArray::number(i) + "]\nline=east\naddress=1\n";
    const QString manySections = write("many.ini", sections);
    const QString tooLarge = MonitorText::tooLarge.arg(MonitorConfigReader::kMaxFileBytes);
    // `where` is the path itself when the file as a whole is refused, and the section with its key
    // when one value is at fault.
    struct Case {
        QString config;
        QString where;
        QString what;
    };
    auto withBroker = [&](const QString& name, const QByteArray& broker) {
        return write(name, kLineAndRelay + "[broker]\n" + broker + '\n');
    };
    const QString passwordFifo = withBroker("password.ini", "user=agent\npassword_file=" + secretFifo.toUtf8());
    const QString passwordFolder = withBroker("folder.ini", "user=agent\npassword_file=" + folder.toUtf8());
    const QString ca = withBroker("ca.ini", "ca_file=" + caFifo.toUtf8());
    const QString wildcard = withBroker("wildcard.ini", "prefix=a/#");
    // The address is a digit three outside ASCII, encoded in UTF-8. It must be refused as not
    // being a number from 1 to 247, not read as 3.
    const QString arabic = write("arabic.ini", "[line.east]\nport=x\n[relay.r]\nline=east\naddress=\xd9\xa3\n");
    const QString twoPorts = write("ports.ini", kLineAndRelay + "[line.west]\nport=/dev/ttyUSB0\n");
    const Case cases[] = {
        {configFifo, configFifo, MonitorText::notRegular.arg(MonitorText::kindFifo)},
        {folder, folder, MonitorText::notRegular.arg(MonitorText::kindFolder)},
        {"/dev/zero", "/dev/zero", MonitorText::notRegular.arg(MonitorText::kindDevice)},
        {big, big, tooLarge},
        {longId, longId, tooLarge},
        {manySections, manySections, tooLarge},
        {passwordFifo, "[broker] password_file",
         MonitorText::passwordFileRefused.arg(secretFifo, MonitorText::notRegular.arg(MonitorText::kindFifo))},
        {passwordFolder, "[broker] password_file",
         MonitorText::passwordFileRefused.arg(folder, MonitorText::notRegular.arg(MonitorText::kindFolder))},
        {ca, "[broker] ca_file", MonitorText::caFileRefused.arg(caFifo, MonitorText::notRegular.arg(MonitorText::kindFifo))},
        {wildcard, "[broker] prefix", MonitorText::badTopic},
        {arabic, "[relay.r] address", MonitorText::notANumber.arg(1).arg(247)},
        {twoPorts, "[line.west] port", MonitorText::portTwice.arg("east")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.toStdString());
        QProcess monitor;
        monitor.start(program("vkp-monitor"), {"--config", c.config});
        ASSERT_TRUE(monitor.waitForStarted(kRefusalWait));
        const bool ended = monitor.waitForFinished(kRefusalWait);
        // A monitor that hangs is killed here so that the loop can go on to the next case. The
        // case still fails, through `ended` and through the exit status.
        if (!ended) {
            monitor.kill();
            monitor.waitForFinished(kRefusalWait);
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(monitor.exitCode(), 2);
        // The whole of standard error is compared, so an extra warning fails the case as well as a
        // wrong text.
        EXPECT_EQ(QString::fromLocal8Bit(monitor.readAllStandardError()),
                  MonitorText::configFault.arg(c.config, c.where, c.what));
        EXPECT_LT(childrenPeakKiB(), kMemoryBoundKiB);
    }
}

} // namespace

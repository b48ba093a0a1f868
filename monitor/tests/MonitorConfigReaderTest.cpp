/*
 * Turns small INI texts into files and checks what MonitorConfigReader::read makes of them: a
 * filled configuration, or an error naming the file, the place in it and the reason. The fixture
 * gives each test its own temporary folder, and its helpers return the paths that are then passed
 * to read(). Expected errors are built from the same MonitorText templates that the reader's
 * messages are compared with, so a changed wording needs no change here, but a changed order of
 * checks does. One test runs vkp-monitor itself on hostile files and also looks at its exit code,
 * standard error and peak memory.
 */
#include "MonitorConfigReader.h"
#include "MonitorStrings.h"
#include "QStringPrinter.h"
#include "SimulatorProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// googletest builds a new fixture object for every test, so file names such as monitor.ini can be
// used again in another test without the two meeting. Within one test, loops number their
// configuration files to keep them apart.
class MonitorConfigReaderTest : public ::testing::Test {
protected:
    // Owns every file and FIFO made by the helpers: the folder and its contents are removed when
    // the fixture is destroyed, so a path from write() or fifo() must not outlive the test.
    QTemporaryDir dir_;

    // Returns the full path of the written file. The default mode is owner read and write (0600)
    // because a configuration with an inline password is refused when others have access to it; a
    // test that passes no permissions therefore never fails over the mode of its file.
    QString write(const QString& name, const QByteArray& text, QFile::Permissions permissions =
                                                                  QFile::ReadOwner | QFile::WriteOwner) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT: a fatal googletest assertion returns from the function without a
        // value, which does not compile in a function that returns a QString. The same holds for
        // fifo() below.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // Set explicitly because the mode a new file gets depends on the umask of whoever runs the
        // tests. Setting it afterwards gives exactly the requested bits, including ones such as
        // write for others that a usual umask would strip.
        file.setPermissions(permissions);
        return path;
    }
    // Makes a FIFO that no one ever writes to. A plain blocking open for reading would wait on it
    // forever, so a reader that opens before it checks the kind of file shows up as a hang, not as
    // a wrong message.
    QString fifo(const QString& name) {
        const QString path = dir_.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
};

// Used for the start, for the end and for the wait after a kill, each on its own, so one hanging
// case can take longer than this in total.
constexpr int kRefusalWait = 5000;           // ms: "at once", with room for a loaded machine
// 307200 KiB, in the unit that ru_maxrss has on Linux, so that it compares directly with
// childrenPeakKiB().
constexpr long kMemoryBoundKiB = 300 * 1024; // the largest child's peak; a read without a bound takes GBs

// The largest resident size any child of this test process reached, in KiB.
long childrenPeakKiB() {
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so call this after
    // waitForFinished(). The value is the maximum over those children, not their sum, and it never
    // falls: once one child went over the bound, every later check in this test process fails too.
    // Zero-initialised, so a failed call would read as 0.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

const QByteArray kLineAndRelay = "[line.east]\nport=/dev/ttyUSB0\n[relay.lift1]\nline=east\naddress=3\n";

// The line east sets most of its keys while west gives only its port, so one text checks both the
// values read and the defaults that stand in for absent keys.
TEST_F(MonitorConfigReaderTest, ReadsLinesRelaysAndBroker) {
    const QString path = write("monitor.ini", "[broker]\n"
                                              "url=mqtt://broker.example:1884\n"
                                              "client_id=house-7\n"
                                              "prefix=lifts\n"
                                              "user=agent\n"
                                              "password=s3cret\n"
                                              "deadband=5\nstate_interval=60\n"
                                              "[archive]\nfolder=/var/lib/vkp-monitor\n"
                                              "[line.east]\nport=/dev/ttyUSB0\nspeed=9600\nread_budget=200\nparity=even\nstop_bits=1\nbackoff_limit=5\n"
                                              "[line.west]\nport=ttyUSB1\n"
                                              "[relay.lift1]\nline=east\naddress=3\n"
                                              "name=Лифт 1, подъезд 2\nsite=Садовая 5\n"
                                              "[relay.lift2]\nline=east\naddress=4\n"
                                              "[relay.pump]\nline=west\naddress=1\n");
    const MonitorConfigReader::Result result = MonitorConfigReader::read(path);
    ASSERT_TRUE(result.config) << result.error.toStdString();
    // A reference into result, which must therefore stay a named variable for as long as config is
    // used. The ASSERT before it is fatal on purpose: without a configuration there is nothing to
    // dereference.
    const MonitorConfig& config = *result.config;
    EXPECT_EQ(config.broker.host, "broker.example");
    EXPECT_EQ(config.broker.port, 1884);
    EXPECT_EQ(config.broker.clientId, "house-7");
    EXPECT_EQ(config.broker.prefix, "lifts");
    EXPECT_EQ(config.broker.discoveryPrefix, "homeassistant");
    EXPECT_EQ(config.broker.user, "agent");
    EXPECT_EQ(config.broker.password, "s3cret");
    EXPECT_EQ(config.broker.deadband, 5u);
    EXPECT_EQ(config.broker.stateInterval, 60u);
    EXPECT_EQ(config.archiveFolder, "/var/lib/vkp-monitor");
    // Lines are expected in the order of their sections in the file, and each relay under the line
    // its own line key names: lift1 and lift2 go to lines[0], pump to lines[1].
    ASSERT_EQ(config.lines.size(), 2u);
    const LineConfig& east = config.lines[0];
    EXPECT_EQ(east.id, "east");
    EXPECT_EQ(east.port, "/dev/ttyUSB0");
    EXPECT_EQ(east.speed, 9600);
    EXPECT_EQ(east.readBudget, 200u);
    EXPECT_EQ(east.writeBudget, 100u);
    // parity and stopBits hold codes, not what the file says: parity=even is expected as 0 and
    // stop_bits=1 also as 0, while the line without these keys gets 2 and 1.
    EXPECT_EQ(east.parity, 0);
    EXPECT_EQ(east.stopBits, 0);
    EXPECT_EQ(config.lines[1].parity, 2); // the relay's factory setting
    EXPECT_EQ(config.lines[1].stopBits, 1);
    EXPECT_EQ(east.backOffLimit, 5u);
    EXPECT_EQ(config.lines[1].backOffLimit, 30u);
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

// The smallest useful file, with one line and one relay, must be enough. With no [broker] section
// the monitor is pointed at a broker on the same machine, without a password, and the archive
// folder stays empty.
TEST_F(MonitorConfigReaderTest, DefaultsWithoutBrokerSection) {
    const MonitorConfigReader::Result result = MonitorConfigReader::read(write("monitor.ini", kLineAndRelay));
    ASSERT_TRUE(result.config) << result.error.toStdString();
    EXPECT_EQ(result.config->broker.host, "127.0.0.1");
    EXPECT_EQ(result.config->broker.port, 1883);
    EXPECT_TRUE(result.config->broker.password.isEmpty());
    EXPECT_TRUE(result.config->archiveFolder.isEmpty());
    EXPECT_EQ(result.config->broker.deadband, 1u);
    EXPECT_EQ(result.config->broker.stateInterval, 10u);
}

// Each case is the valid start plus one faulty piece, and the whole error text must match, so both
// the place and the reason are fixed. The place takes one of three forms: section and key, the
// section alone when its header is at fault, or a line number when the text cannot be read as INI
// at all.
TEST_F(MonitorConfigReaderTest, FaultsNameTheirPlace) {
    struct Case {
        QByteArray text;
        QString where;
        QString what;
    };
    // Some texts have a second fault, which fixes the order of checks: line=south also lacks an
    // address but must be reported as an unknown line, and a misspelt adress as an unknown key
    // before the missing address. Speed 14400 lies between the two numbers in its message and is
    // still refused. Address 4294967297 is 2^32 + 1, which would pass as 1 if cut to 32 bits.
    // ttyUSB0 must count as the same port as /dev/ttyUSB0. The literal "a\x01" "b" is split
    // because the hex escape would otherwise swallow the b.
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
        {"[relay.lift+9]\nline=east\n", "[relay.lift+9]", MonitorText::badId},
        {"[broker]\npassword=a\npassword_file=/etc/x\n", "[broker] password_file", MonitorText::bothPasswords},
        {"[broker]\nca_file=/nonexistent/ca.crt\n", "[broker] ca_file", MonitorText::caFileMissing.arg("/nonexistent/ca.crt")},
        // URL parts the monitor does not use, and ports outside 1 to 65535.
        {"[broker]\nurl=mqtt://agent:pw@host:1883\n", "[broker] url", MonitorText::urlPart.arg(MonitorText::urlUser)},
        {"[broker]\nurl=mqtt://agent@host:1883\n", "[broker] url", MonitorText::urlPart.arg(MonitorText::urlUser)},
        {"[broker]\nurl=mqtt://host:1883?qos=2\n", "[broker] url", MonitorText::urlPart.arg(MonitorText::urlQuery)},
        {"[broker]\nurl=mqtt://host:1883#tls\n", "[broker] url", MonitorText::urlPart.arg(MonitorText::urlFragment)},
        {"[broker]\nurl=mqtt://host:0\n", "[broker] url", MonitorText::urlPort},
        {"[broker]\nurl=mqtt://host:\n", "[broker] url", MonitorText::urlPort},
        {"[broker]\nurl=mqtts://host:8883\n", "[broker] url", MonitorText::badUrl},
        {"[broker]\nurl=mqtt://\xd9\xa1\xd9\xa2\xd9\xa7.0.0.1:1883\n", "[broker] url", MonitorText::badUrl},
        // Topic parts: no wildcards, no empty levels, no broker topic.
        {"[broker]\nprefix=a/#\n", "[broker] prefix", MonitorText::badTopic},
        {"[broker]\nprefix=lifts/+/x\n", "[broker] prefix", MonitorText::badTopic},
        {"[broker]\nprefix=a//b\n", "[broker] prefix", MonitorText::badTopic},
        {"[broker]\nprefix=/lifts\n", "[broker] prefix", MonitorText::badTopic},
        {"[broker]\nprefix=lifts/\n", "[broker] prefix", MonitorText::badTopic},
        {"[broker]\nprefix=$SYS\n", "[broker] prefix", MonitorText::badTopic},
        {"[broker]\ndiscovery_prefix=ha#\n", "[broker] discovery_prefix", MonitorText::badTopic},
        {"[broker]\npassword=a\n", "[broker] password", MonitorText::passwordWithoutUser},
        {"[broker]\ndeadband=101\n", "[broker] deadband", MonitorText::notANumber.arg(0).arg(100)},
        {"[broker]\ndeadband=0.5\n", "[broker] deadband", MonitorText::notANumber.arg(0).arg(100)},
        {"[broker]\nstate_interval=0\n", "[broker] state_interval", MonitorText::notANumber.arg(1).arg(3600)},
        // Numbers in ASCII digits only: no other scripts, no sign, no blank inside.
        {"[line.north]\nport=x\nspeed=\xef\xbc\x99\xef\xbc\x96\xef\xbc\x90\xef\xbc\x90\n", "[line.north] speed",
         MonitorText::notANumber.arg(9600).arg(19200)},
        {"[line.north]\nport=x\nread_budget=\xd9\xa5\xd9\xa0\n", "[line.north] read_budget", MonitorText::notANumber.arg(10).arg(5000)},
        {"[line.north]\nport=x\nread_budget=+50\n", "[line.north] read_budget", MonitorText::notANumber.arg(10).arg(5000)},
        {"[line.north]\nport=x\nread_budget=1 00\n", "[line.north] read_budget", MonitorText::notANumber.arg(10).arg(5000)},
        {"[line.north]\nport=x\npoll_interval=99999999999\n", "[line.north] poll_interval", MonitorText::notANumber.arg(1).arg(60000)},
        {"[line.north]\nport=x\nbackoff_limit=0\n", "[line.north] backoff_limit", MonitorText::notANumber.arg(1).arg(300)},
        {"[line.north]\nport=x\nbackoff_limit=301\n", "[line.north] backoff_limit", MonitorText::notANumber.arg(1).arg(300)},
        {"[line.north]\nport=x\njournal_interval=1441\n", "[line.north] journal_interval", MonitorText::notANumber.arg(0).arg(1440)},
        {"[line.north]\nport=x\njournal_interval=-1\n", "[line.north] journal_interval", MonitorText::notANumber.arg(0).arg(1440)},
        {"[relay.lift9]\nline=east\naddress=\xd9\xa3\n", "[relay.lift9] address", MonitorText::notANumber.arg(1).arg(247)},
        // Duplicates and what is missing or unknown.
        {"[line.north]\nport=/dev/ttyUSB0\n", "[line.north] port", MonitorText::portTwice.arg("east")},
        {"[line.north]\nport=ttyUSB0\n", "[line.north] port", MonitorText::portTwice.arg("east")},
        {"[relay.lift9]\nline=east\naddress=3\n", "[relay.lift9] address", MonitorText::addressTwice.arg(3).arg("lift1", "east")},
        {"[relay.lift1]\nline=east\naddress=4\n", "[relay.lift1]", MonitorText::givenTwice.arg(3).arg(6)},
        {"[relay.lift9]\nline=east\naddress=4\naddress=5\n", "[relay.lift9] address", MonitorText::givenTwice.arg(8).arg(9)},
        {"[relay.lift9]\nline=east\n", "[relay.lift9] address", MonitorText::missing},
        {"[relay.lift9]\naddress=4\n", "[relay.lift9] line", MonitorText::missing},
        {"[relay.lift9]\nline=east\nadress=4\n", "[relay.lift9] adress", MonitorText::unknownKey},
        {"[line.north]\nport=x\nbaud=9600\n", "[line.north] baud", MonitorText::unknownKey},
        {"[lines.north]\nport=x\n", "[lines.north]", MonitorText::unknownSection},
        {"[line.north]\nport=tcp://host\n", "[line.north] port", MonitorText::badPortName},
        // Sizes.
        {"[relay." + QByteArray(65, 'r') + "]\nline=east\naddress=4\n", "[relay." + QString(65, 'r') + "]", MonitorText::badId},
        {"[relay.lift9]\nline=east\naddress=4\nname=" + QByteArray(257, 'n') + "\n", "[relay.lift9] name",
         MonitorText::tooLongText.arg(256)},
        {"[relay.lift9]\nname=" + QByteArray(5000, 'n') + "\n", MonitorText::lineNumber.arg(7), MonitorText::lineTooLong.arg(4096)},
        // The text itself.
        {"[relay.lift9]\nname=\xff\n", MonitorText::lineNumber.arg(7), MonitorText::notUtf8},
        {"[relay.lift9]\nname=a\x01" "b\n", MonitorText::lineNumber.arg(7), MonitorText::controlCharacter},
        {"garbage\n", MonitorText::lineNumber.arg(6), MonitorText::notIniLine},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Cut to 200 bytes since the case with an overlong line would otherwise put some 5000
        // characters into the trace of a failure.
        SCOPED_TRACE(c.text.left(200).toStdString());
        const QString path = write(QStringLiteral("monitor%1.ini").arg(++n), kLineAndRelay + c.text);
        const MonitorConfigReader::Result result = MonitorConfigReader::read(path);
        EXPECT_FALSE(result.config);
        // The three-argument form of arg() fills all places in one pass, so a percent sign with a
        // digit inside a path or reason would not be taken for another place marker.
        EXPECT_EQ(result.error, MonitorText::configFault.arg(path, c.where, c.what));
    }
}

// Faults that belong to no section or key name the file itself as the place, which is why the path
// is passed twice. A line without any relay counts as nothing to monitor, and a file that does not
// exist gives an error in the same form.
TEST_F(MonitorConfigReaderTest, NoRelayIsAFault) {
    const QString path = write("monitor.ini", "[line.east]\nport=/dev/ttyUSB0\n");
    EXPECT_EQ(MonitorConfigReader::read(path).error, MonitorText::configFault.arg(path, path, MonitorText::noLines));
    const QString missing = dir_.filePath("none.ini");
    EXPECT_EQ(MonitorConfigReader::read(missing).error,
              MonitorText::configFault.arg(missing, missing, MonitorText::cannotRead));
}

// Only the mode of the password file varies; the configuration keeps the default 0600 so that it
// cannot be the cause of a refusal. The rule under test is that any bit for group or others
// refuses the file, even write or execute without read, while the owner's own bits may differ.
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
        {QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther, false}, // 0602
        {QFile::ReadOwner | QFile::ExeGroup, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.permissions));
        const QString secret = write("password", "pa55 word\n", c.permissions);
        const QString path = write(QStringLiteral("monitor%1.ini").arg(int(c.permissions)), kLineAndRelay + "[broker]\nuser=agent\npassword_file=" +
                                                      secret.toUtf8() + "\n");
        const MonitorConfigReader::Result result = MonitorConfigReader::read(path);
        EXPECT_EQ(bool(result.config), c.accepted);
        if (c.accepted) {
            // The line end of the file is not part of the password, but the blank inside it is:
            // "pa55 word\n" must arrive as "pa55 word".
            EXPECT_EQ(result.config->broker.password, "pa55 word");
        } else {
            // Compares the message only up to its first opening bracket, with the path filled in;
            // what the message says after that is not checked here.
            EXPECT_TRUE(result.error.contains(MonitorText::passwordFileShared.arg(secret).section('(', 0, 0)))
                << result.error.toStdString();
            EXPECT_FALSE(result.error.contains("pa55")); // the password never shows
        }
    }
}

// Each case needs its own reason, not just a refusal. /dev/zero is normally open to every user,
// yet the expected answer is its kind, so the kind has to be checked before the permissions. It
// also has no end, so a reader that read it through would never return.
TEST_F(MonitorConfigReaderTest, PasswordFileMustBeARegularFileWithAPassword) {
    const QString folder = dir_.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    // this-> is needed: the new variable hides the method of the same name from its own
    // initializer on.
    const QString fifo = this->fifo("fifo");
    // Holds a line end and nothing else. Since that is dropped from a password, what remains is
    // empty and must be refused as such.
    const QString empty = write("empty", "\n");
    struct Case {
        QString file;
        QString what;
    };
    const Case cases[] = {
        {folder, MonitorText::passwordFileRefused.arg(folder, MonitorText::notRegular.arg(MonitorText::kindFolder))},
        {fifo, MonitorText::passwordFileRefused.arg(fifo, MonitorText::notRegular.arg(MonitorText::kindFifo))},
        {"/dev/zero", MonitorText::passwordFileRefused.arg("/dev/zero", MonitorText::notRegular.arg(MonitorText::kindDevice))},
        {empty, MonitorText::passwordEmpty.arg(empty)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = write(QStringLiteral("monitor%1.ini").arg(++n),
                                   kLineAndRelay + "[broker]\nuser=agent\npassword_file=" + c.file.toUtf8() + "\n");
        EXPECT_EQ(MonitorConfigReader::read(path).error,
                  MonitorText::configFault.arg(path, "[broker] password_file", c.what));
    }
}

TEST_F(MonitorConfigReaderTest, InlinePasswordOnlyInAFileOfItsOwner) {
    const QByteArray text = kLineAndRelay + "[broker]\nuser=agent\npassword=pa55word\n";
    const QString own = write("own.ini", text, QFile::ReadOwner | QFile::WriteOwner);
    // The control: the same text is accepted with mode 0600, so the refusals below can only come
    // from the permissions.
    ASSERT_TRUE(MonitorConfigReader::read(own).config);
    struct Case {
        QFile::Permissions permissions;
        const char* mode;
    };
    // 0602 stands beside the common 0644 to show that write access alone is enough for a refusal,
    // though others cannot read the password there. The mode is also part of the expected message,
    // as four octal digits.
    for (const Case& c : {Case{QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, "0644"},
                          Case{QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther, "0602"}}) {
        SCOPED_TRACE(c.mode);
        const QString path = write(QStringLiteral("shared%1.ini").arg(c.mode), text, c.permissions);
        const QString error = MonitorConfigReader::read(path).error;
        EXPECT_EQ(error, MonitorText::configFault.arg(path, "[broker] password",
                                                      MonitorText::passwordInSharedFile.arg(c.mode)));
        EXPECT_FALSE(error.contains("pa55word"));
    }
}

// Goes one over each limit and expects the error to name the first section that is too many. As
// ids count from 0, that is the one whose number equals the limit.
TEST_F(MonitorConfigReaderTest, CountsOfLinesAndRelaysAreLimited) {
    QByteArray lines;
    // The <= makes kMaxLines + 1 sections. Every one gets its own port, since a repeated port
    // would be a fault of its own and could hide the one under test.
    for (std::size_t i = 0; i <= MonitorConfigReader::kMaxLines; ++i)
        lines += QStringLiteral("[line.l%1]\nport=ttyS%1\n").arg(i).toUtf8();
    const QString manyLines = write("lines.ini", lines + "[relay.r]\nline=l0\naddress=1\n");
    EXPECT_EQ(MonitorConfigReader::read(manyLines).error,
              MonitorText::configFault.arg(manyLines, QStringLiteral("[line.l%1]").arg(MonitorConfigReader::kMaxLines),
                                           MonitorText::tooManyLines.arg(MonitorConfigReader::kMaxLines)));
    QByteArray relays;
    // Spreads the relays at 200 to a line so that addresses stay within 1 to 247 and do not repeat
    // on a line: i = 199 gives line l0, address 200, and i = 200 gives line l1, address 1. The
    // text declares only l0 and l1, which covers i up to 399; a kMaxRelays of 400 or more needs
    // another line here.
    for (std::size_t i = 0; i <= MonitorConfigReader::kMaxRelays; ++i)
        relays += QStringLiteral("[relay.r%1]\nline=l%2\naddress=%3\n").arg(i).arg(i / 200).arg(i % 200 + 1).toUtf8();
    const QString manyRelays = write("relays.ini", "[line.l0]\nport=ttyS0\n[line.l1]\nport=ttyS1\n" + relays);
    EXPECT_EQ(MonitorConfigReader::read(manyRelays).error,
              MonitorText::configFault.arg(manyRelays, QStringLiteral("[relay.r%1]").arg(MonitorConfigReader::kMaxRelays),
                                           MonitorText::tooManyRelays.arg(MonitorConfigReader::kMaxRelays)));
}

// vkp-monitor as a process: each hostile configuration is refused with exit status 2 and its one line at once,
// without blocking on a FIFO or reading more than the size limit into memory.
TEST_F(MonitorConfigReaderTest, TheMonitorRefusesEachHostileOneAtOnce) {
    // None of the three FIFOs gets a writer, so each place that opens a file named by the user
    // (configuration, password, CA) is tried with one that would block.
    const QString folder = dir_.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString configFifo = fifo("config.fifo");
    const QString secretFifo = fifo("secret.fifo");
    const QString caFifo = fifo("ca.fifo");

    // 64 bytes over the limit: the valid start is that long and the filler alone fills
    // kMaxFileBytes. The good sections at the front must not save the file.
    const QString big = write("big.ini", kLineAndRelay + QByteArray(MonitorConfigReader::kMaxFileBytes, ';'));
    // An id of 10 MiB. The expected answer is the file's size and not a bad id, so the size has to
    // be checked before the text is parsed.
    const QString longId = write("long-id.ini", "[line.east]\nport=x\n[relay." + QByteArray(10 << 20, 'r') + "]\n");
    QByteArray sections = "[line.east]\nport=x\n";
    // Around 3.5 MB of short, well-formed sections, so no single line is too long. They all share
    // address 1 on one line, but the size must be reported before that duplicate. This and the
    // long id rely on kMaxFileBytes being smaller than these files.
    for (int i = 0; i < 100000; ++i)
        sections += "[relay.r" + QByteArray::number(i) + "]\nline=east\naddress=1\n";
    const QString manySections = write("many.ini", sections);
    const QString tooLarge = MonitorText::tooLarge.arg(MonitorConfigReader::kMaxFileBytes);
    struct Case {
        QString config;
        QString where;
        QString what;
    };
    // Puts the given lines into a [broker] section after the valid line and relay, so that only
    // those lines can be the reason for the refusal.
    auto withBroker = [&](const QString& name, const QByteArray& broker) {
        return write(name, kLineAndRelay + "[broker]\n" + broker + '\n');
    };
    const QString passwordFifo = withBroker("password.ini", "user=agent\npassword_file=" + secretFifo.toUtf8());
    const QString passwordFolder = withBroker("folder.ini", "user=agent\npassword_file=" + folder.toUtf8());
    const QString ca = withBroker("ca.ini", "ca_file=" + caFifo.toUtf8());
    const QString wildcard = withBroker("wildcard.ini", "prefix=a/#");
    const QString arabic = write("arabic.ini", "[line.east]\nport=x\n[relay.r]\nline=east\naddress=\xd9\xa3\n");
    const QString twoPorts = write("ports.ini", kLineAndRelay + "[line.west]\nport=/dev/ttyUSB0\n");
    // For faults of the configuration file as a whole the place is its own path; for a file it
    // refers to, the place is the key, and the path of that file stands in the reason.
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
        // Kept before the kill, so that a monitor that hung is still reported as such. The kill
        // and second wait then reap it, which lets the loop go on to the next case and lets its
        // memory be counted.
        const bool ended = monitor.waitForFinished(kRefusalWait);
        if (!ended) {
            monitor.kill();
            monitor.waitForFinished(kRefusalWait);
        }
        EXPECT_TRUE(ended);
        // Checked beside the exit code because that code means nothing after a crash or a kill.
        EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(monitor.exitCode(), 2);
        // Compares all of standard error, so one extra warning or log line beside the message
        // fails the case.
        EXPECT_EQ(QString::fromLocal8Bit(monitor.readAllStandardError()),
                  MonitorText::configFault.arg(c.config, c.where, c.what));
        EXPECT_LT(childrenPeakKiB(), kMemoryBoundKiB);
    }
}

// The interval is set on the line but is also expected in each relay of it. 0 and 1440 are the
// ends of the allowed range and must be accepted; the fault cases refuse -1 and 1441. All three
// relays may have address 1, as addresses need to differ only within a line.
TEST_F(MonitorConfigReaderTest, EachRelayReadsItsJournalAsOftenAsItsLineSays) {
    const QString path = write("monitor.ini", "[line.east]\nport=/dev/ttyUSB0\njournal_interval=0\n"
                                              "[line.west]\nport=/dev/ttyUSB1\n"
                                              "[line.north]\nport=/dev/ttyUSB2\njournal_interval=1440\n"
                                              "[relay.lift1]\nline=east\naddress=1\n"
                                              "[relay.lift2]\nline=west\naddress=1\n"
                                              "[relay.lift3]\nline=north\naddress=1\n");
    const MonitorConfigReader::Result result = MonitorConfigReader::read(path);
    ASSERT_TRUE(result.config) << result.error.toStdString();
    // In file order, east, west, north; west has no key and gets the default of 10. Sorting by
    // name would put north second and fail here.
    const std::uint32_t expected[] = {0, 10, 1440};
    ASSERT_EQ(result.config->lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.config->lines[i].journalInterval, expected[i]);
        EXPECT_EQ(result.config->lines[i].relays.at(0).journalInterval, expected[i]);
    }
}

} // namespace

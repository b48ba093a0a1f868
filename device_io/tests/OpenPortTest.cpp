// Opening the port: the line settings each code gives on a pseudo-terminal, and every way to fail.
#include "LineCodes.h"
#include "ModbusFrames.h"
#include "SerialLine.h"
#include "TestEnvironment.h"
#include "VirtualSerialLine.h"
#include "tarvesk_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Widens byte by byte, which is right only for ASCII text such as the device paths used here.
std::u16string utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Takes parity and stop bits before data bits, whereas OpenPort wants data bits third; a direct
// call with the arguments in this order would compile and set the wrong fields.
std::int32_t openWith(const VirtualSerialLine& line, std::uint32_t speed, std::uint32_t parity, std::uint32_t stopBits,
                      std::uint32_t dataBits = 8) {
    return OpenPort(line.portName().c_str(), speed, dataBits, parity, stopBits);
}

} // namespace

TEST(OpenPort, SpeedCodes) {
    // The codes travel as unsigned numbers, so the three slowest speeds are wrapped negatives:
    // 4294967293 is 2^32 - 3, the code -3. The last four rows, among them 4294967292 (-4), lie
    // just or far outside the range and give 2400.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {4294967293u, 300}, {4294967294u, 600}, {4294967295u, 1200}, {0, 2400},     {1, 4800},
        {2, 9600},          {3, 14400},         {4, 19200},          {5, 38400},    {6, 57600},
        {7, 115200},        {8, 2400},          {100, 2400},         {4294967292u, 2400}};
    VirtualSerialLine line;
    // No ClosePort between rounds: each open replaces the port the round before left open on the
    // same line.
    for (auto [code, baud] : cases) {
        ASSERT_EQ(openWith(line, code, 0, 0), DeviceIoResult::success) << code;
        EXPECT_EQ(line.lineState().baud, baud) << code;
    }
    ClosePort();
}

// Stop-bit code 0 gives one stop bit; 1, 2 and the unlisted 9 give two. Parity code 3 is unlisted
// as well and must leave the odd bit clear.
TEST(OpenPort, FrameSettingsOnTheLine) {
    struct Case {
        std::uint32_t parity, stopBits, dataBits;
        bool odd;
        int lineStopBits;
    };
    // The pseudo-terminal drops the parity-enable bit; the odd-parity bit and the stop bits show.
    const Case cases[] = {{0, 0, 8, false, 1}, {1, 0, 8, true, 1},  {2, 1, 8, false, 2},
                          {3, 2, 7, false, 2}, {1, 9, 5, true, 2}};
    VirtualSerialLine line;
    for (const Case& c : cases) {
        ASSERT_EQ(openWith(line, 2, c.parity, c.stopBits, c.dataBits), DeviceIoResult::success);
        const auto state = line.lineState();
        // Stays 8 even for the rows that ask for 7 and 5 data bits.
        EXPECT_EQ(state.dataBits, 8);
        EXPECT_EQ(state.oddParity, c.odd) << c.parity;
        EXPECT_EQ(state.stopBits, c.lineStopBits) << c.stopBits;
    }
    ClosePort();
}

// OpenPort's speed codes both ways: every speed with a code gives back that code, every other code 2400 bit/s.
TEST(OpenPort, SpeedCodesAndSpeedsBothWays) {
    // Signed here for readability; the casts below wrap them to what OpenPort receives, -1
    // becoming 4294967295.
    const std::pair<std::int32_t, std::uint32_t> codes[] = {{-3, 300},   {-2, 600},    {-1, 1200},  {0, 2400},
                                                            {1, 4800},   {2, 9600},    {3, 14400},  {4, 19200},
                                                            {5, 38400},  {6, 57600},   {7, 115200}};
    for (auto [code, baud] : codes) {
        EXPECT_EQ(baudFromSpeedCode(static_cast<std::uint32_t>(code)), baud) << code;
        EXPECT_EQ(speedCodeOf(baud), static_cast<std::uint32_t>(code)) << baud;
    }
    // The mapping is not symmetric for these: code 8 gives 2400, and 2400 gives back code 0.
    for (std::uint32_t other : {8u, 100u, 0xFFFFFFFCu})
        EXPECT_EQ(baudFromSpeedCode(other), 2400u) << other;
    // A speed must match exactly: 2401 is not rounded to 2400 but has no code at all.
    for (std::uint32_t speed : {0u, 2401u, 230400u})
        EXPECT_EQ(speedCodeOf(speed), std::nullopt) << speed;
}

TEST(OpenPort, ParityCodes) {
    using P = LineSettings::Parity;
    const std::pair<std::uint32_t, P> cases[] = {{0, P::None}, {1, P::Odd}, {2, P::Even}, {3, P::None}, {0xFFFFFFFF, P::None}};
    // Checked on the decoded settings, because on the pseudo-terminal None and Even look the same:
    // both leave the odd bit clear.
    for (auto [code, parity] : cases)
        EXPECT_EQ(lineSettingsFromCodes(2, code, 0).parity, parity) << code;
}

TEST(OpenPort, FailsWithMinusOneAndLeavesThePortClosed) {
    VirtualSerialLine held;
    // Keeps its device open until the test ends, which is what makes the EBUSY row below fail.
    SerialLine holder;
    ASSERT_EQ(holder.open(held.devicePath()), 0);
    QFile plain(testenv::home() + "/not-a-port");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    // mkfifo fails with EEXIST on an existing path, so one left by an earlier run has to go first.
    const std::string fifo = (testenv::home() + "/fifo").toStdString();
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::u16string unpaired = u"ttyS" + std::u16string(1, char16_t(0xD801));

    // Missing, held, no serial line (checked before anything is opened), or no name a serial port can have;
    // errno tells which.
    const std::pair<std::u16string, int> names[] = {
        {u"ttyNoSuchPort99", ENOENT}, {utf16(held.devicePath()), EBUSY}, {plain.fileName().toStdU16String(), ENOTTY},
        {u"", ENOTTY}, {u"tty", ENOTTY}, {u"ptmx", ENOTTY}, {u"full", ENOTTY}, {u"/dev/../etc/passwd", ENOTTY},
        {u"/proc/self/mem", ENOTTY}, {utf16(fifo), ENOTTY}, {u"../etc/passwd", EINVAL}, {u"pts/0", EINVAL},
        {unpaired, EINVAL}};
    VirtualSerialLine line;
    for (const auto& [name, error] : names) {
        SCOPED_TRACE(SerialLine::toUtf8(name));
        // A working port is opened before every bad name, so the portClosed below shows that the
        // failed open gave up the earlier port, not that none had been open.
        ASSERT_EQ(openWith(line, 2, 0, 0), DeviceIoResult::success);
        // Cleared so that a value from an earlier round cannot pass for this one's.
        errno = 0;
        EXPECT_EQ(OpenPort(name.c_str(), 2, 8, 0, 0), DeviceIoResult::cannotOpen);
        EXPECT_EQ(errno, error);
        std::int32_t value = 0;
        EXPECT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::portClosed);
    }
    errno = 0;
    // Null stands apart from the table, whose strings cannot hold it, and gives EINVAL where the
    // empty name gives ENOTTY.
    EXPECT_EQ(OpenPort(nullptr, 2, 8, 0, 0), DeviceIoResult::cannotOpen);
    EXPECT_EQ(errno, EINVAL);
}

TEST(OpenPort, ReleasesThePreviousPort) {
    VirtualSerialLine first, second;
    ASSERT_EQ(openWith(first, 2, 0, 0), DeviceIoResult::success);
    ASSERT_EQ(openWith(second, 2, 0, 0), DeviceIoResult::success);
    SerialLine other;
    // A second holder can open a device only once the library has let go of it, so success here
    // proves the release, and the refusal on the next line proves that the second port is still
    // held.
    EXPECT_EQ(other.open(first.devicePath()), 0);
    EXPECT_NE(other.open(second.devicePath()), 0);
    ClosePort();
}

TEST(OpenPort, DevicePathHasRoomForFortyNineUnits) {
    VirtualSerialLine line;
    QTemporaryDir folder(QDir::tempPath() + "/tio-XXXXXX");
    ASSERT_TRUE(folder.isValid());
    for (std::size_t length : {49u, 50u}) {
        QString link = folder.path() + "/";
        // Pads the link's full path to the wanted length. With a folder such as /tmp/tio-XXXXXX
        // the prefix is 16 units, so 33 are added for 49 and 34 for 50. The temporary folder's own
        // path must be short enough to leave room.
        link += QString(static_cast<qsizetype>(length) - link.size(), u'p');
        ASSERT_TRUE(QFile::link(QString::fromStdString(line.devicePath()), link));
        EXPECT_EQ(OpenPort(link.toStdU16String().c_str(), 2, 8, 0, 0), length < 50 ? DeviceIoResult::success : DeviceIoResult::cannotOpen) << length;
        ClosePort();
    }
}

// A pseudo-terminal has no RS-485 mode: the open still succeeds, the refusal is there to be told, and the
// line carries requests as before.
TEST(OpenPort, Rs485ModeThatTheDriverLacksIsToldNotFatal) {
    VirtualSerialLine line;
    ASSERT_EQ(openWith(line, 2, 0, 0), DeviceIoResult::success);
    EXPECT_EQ(GetRs485Refusal(), 0) << "off by default";
    EXPECT_EQ(SetRs485Mode(1), DeviceIoResult::success);
    // The mode is asked for when a port is opened, so the line is opened again after each switch.
    ASSERT_EQ(openWith(line, 2, 0, 0), DeviceIoResult::success);
    // Zero means nothing was refused; otherwise this is an errno value, and either of the two
    // below is accepted.
    const std::int32_t refusal = GetRs485Refusal();
    EXPECT_TRUE(refusal == ENOTTY || refusal == EINVAL) << refusal;
    // Sends the same reply whatever is asked; it names slave 1, so the read must address slave 1
    // too.
    line.startResponder([](const Bytes&) { return VirtualSerialLine::Reply{{frames::readReply(1, {25})}}; });
    SetupTimeoutRW(5000, 5000); // generous: the reply does come
    std::int32_t value = 0;
    EXPECT_EQ(ReadSInt(1, 203, &value), DeviceIoResult::success);
    EXPECT_EQ(value, 25);
    line.stopResponder();

    // The setting outlives the port, so it is switched off here for the tests that follow in the
    // same process.
    SetRs485Mode(0);
    ASSERT_EQ(openWith(line, 2, 0, 0), DeviceIoResult::success);
    EXPECT_EQ(GetRs485Refusal(), 0);
    ClosePort();
}

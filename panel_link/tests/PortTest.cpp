// Opening, closing and re-opening the panel port through the library's exports.
#include "ComErrorBox.h"
#include "LineIndexes.h"
#include "OrdinaryUser.h"
#include "PanelLinkTest.h"
#include "PanelLinkStrings.h"
#include "PanelPort.h"
#include "SerialLine.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <clocale>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::u16string utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The system texts below are the untranslated ones.
class PortTest : public PanelLinkTest {
protected:
    void SetUp() override {
        PanelLinkTest::SetUp();
        std::setlocale(LC_MESSAGES, "C");
    }
};

// Checks the mapping as the other end of the line sees it, after each open. No close comes between
// the cases, since opening again replaces the open port.
TEST_F(PortTest, LinePositionsGiveSpeedParityAndStopBitsOnTheLine) {
    struct Case {
        std::int32_t speed, parity, stopBits;
        std::uint32_t baud;
        bool odd;
        int stop;
    };
    // Positions outside the lists count too: {-1, 3, 5} gives 9600 bit/s, no odd parity and two
    // stop bits.
    const Case cases[] = {
        {1, 2, 1, 19200, false, 2}, {0, 0, 0, 9600, false, 1}, {2, 1, 0, 9600, true, 1},
        {-1, 3, 5, 9600, false, 2}, {1, 1, 1, 19200, true, 2},
    };
    VirtualSerialLine line;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " parity " << c.parity << " stop " << c.stopBits);
        // The 7 stands where the data bits would be, and the line must still have 8, so that
        // argument has no effect.
        ASSERT_EQ(dll_comOpen(line.portName().c_str(), c.speed, 7, c.parity, c.stopBits), 1);
        const auto state = line.lineState();
        EXPECT_EQ(state.baud, c.baud);
        EXPECT_EQ(state.dataBits, 8);
        EXPECT_EQ(state.oddParity, c.odd);
        EXPECT_EQ(state.stopBits, c.stop);
    }
    EXPECT_TRUE(boxes().empty());
}

// The parity-enable bit does not survive on a pseudo-terminal, so it is checked on the mapping itself.
TEST(LineIndexes, ParityPositionsSwitchParityOnOnlyForEvenAndOdd) {
    struct Case {
        std::int32_t parity;
        std::uint32_t flags;
    };
    // Position 0 is even parity (enabled, not odd), position 1 is odd (both flags), and the other
    // positions tested leave parity off.
    const Case cases[] = {{0, PARENB}, {1, PARENB | PARODD}, {2, 0}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) {
        LineIndexes indexes;
        indexes.parity = c.parity;
        // The mask drops the remaining control flags, such as character size and speed, so only
        // parity is compared.
        EXPECT_EQ(SerialLine::controlFlags(indexes.lineSettings()) & (PARENB | PARODD), c.flags) << c.parity;
    }
}

// The stored speed index both ways: index 1 is 19200 bit/s, every other index 9600 bit/s; only those two
// speeds have an index.
TEST(LineIndexes, SpeedIndexesAndSpeedsBothWays) {
    // The way back is not the exact inverse: index 2 gives 9600, but 9600 gives index 0.
    const std::pair<std::int32_t, std::uint32_t> stored[] = {{0, 9600}, {1, 19200}, {2, 9600}, {-1, 9600}};
    for (auto [index, baud] : stored) {
        EXPECT_EQ(LineIndexes::baudOfSpeedIndex(index), baud) << index;
        EXPECT_EQ(LineIndexes{index}.lineSettings().baud, baud) << index;
    }
    EXPECT_EQ(LineIndexes::speedIndexOf(9600), 0);
    EXPECT_EQ(LineIndexes::speedIndexOf(19200), 1);
    for (std::uint32_t other : {0u, 4800u, 14400u, 38400u, 115200u})
        EXPECT_EQ(LineIndexes::speedIndexOf(other), std::nullopt) << other;
}

// The box must carry the system's own error number, 2 for a missing file, and the open must leave
// no port behind.
TEST_F(PortTest, MissingDeviceShowsTheBoxAndStaysClosed) {
    EXPECT_EQ(dll_comOpen(u"ttyVkpNoSuchPort7", 0, 0, 0, 0), 0);
    EXPECT_EQ(dll_IsComOpen(), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, PanelLinkText::comErrorCaption);
    EXPECT_EQ(boxes()[0].text, cannotOpenText(u"ttyVkpNoSuchPort7", 2, u"No such file or directory"));
}

TEST_F(PortTest, WithoutAHookTheBoxTextGoesToStandardError) {
    // With the hook that SetUp installed taken away, the library has to print the text itself. The
    // next SetUp puts the hook back.
    dll_SetMessageHook(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(dll_comOpen(u"ttyVkpNoSuchPort7", 0, 0, 0, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              SerialLine::toUtf8(std::u16string(PanelLinkText::comErrorCaption) + u": " +
                                 cannotOpenText(u"ttyVkpNoSuchPort7", 2, u"No such file or directory") + u"\n"));
    // Empty because the recording hook was off, not because there was nothing to report.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PortTest, PortHeldByAnotherProgramCannotBeOpened) {
    VirtualSerialLine line;
    // Declared after the line, so it lets go of the device before the line is destroyed.
    SerialLine other;
    ASSERT_EQ(other.open(line.devicePath()), 0);
    EXPECT_EQ(open(line), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, cannotOpenText(line.portName(), 16, u"Device or resource busy"));
}

// The expected text adds advice to the usual one: the device's group, then the group and user name
// needed to join it, then the reminder to log in again.
TEST_F(PortTest, RefusedPortNamesTheGroupToJoinAndHowToJoinIt) {
    VirtualSerialLine line;
    const std::string group = ordinaryuser::refuseDevice(line.devicePath());
    // The open has to run as an ordinary user, because the superuser is not held back by file
    // permissions. The lambda reports through its returned string, so an unexpected outcome shows
    // up as a mismatch in the comparison below.
    const std::string text = ordinaryuser::runAs([&line] {
        if (open(line) != 0 || boxes().size() != 1)
            return std::string("opened, or not one box");
        return SerialLine::toUtf8(boxes()[0].text);
    });
    using namespace PanelLinkText;
    EXPECT_EQ(text, SerialLine::toUtf8(cannotOpenText(line.portName(), EACCES, u"Permission denied") +
                                       accessGroup + utf16(group) + accessJoin + utf16(group) + u" " +
                                       utf16(ordinaryuser::userName()) + accessLogInAgain));
}

TEST(ComErrorBoxText, NoAdviceForTheSuperusersGroupOrAMissingDevice) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string rootsFile = folder.filePath("owned-by-root").toStdString();
    QFile file(QString::fromStdString(rootsFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Only root may give a file to root, so this half is checked only when the tests run as root;
    // the check of the missing file runs either way.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(rootsFile.c_str(), 0, 0), 0);
        EXPECT_EQ(ComErrorBox::accessAdvice(rootsFile), u"");
    }
    EXPECT_EQ(ComErrorBox::accessAdvice(folder.filePath("missing").toStdString()), u"");
}

TEST_F(PortTest, OpeningAnotherPortClosesTheFirstEvenWhenTheNewOneFails) {
    VirtualSerialLine line;
    ASSERT_EQ(open(line), 1);
    // The old port is given up before the new one is known to work, so a failed open leaves no
    // port open at all.
    EXPECT_EQ(dll_comOpen(u"ttyVkpNoSuchPort7", 0, 0, 0, 0), 0);
    EXPECT_EQ(dll_IsComOpen(), 0);
    SerialLine other;
    // A second opener succeeds only when the library no longer holds the device, which a closed
    // state reported by the library would not prove.
    EXPECT_EQ(other.open(line.devicePath()), 0) << "the first port is still held";
}

TEST_F(PortTest, TooLongNameFailsAsAFailedOpen) {
    // 300 characters exceed both the system's 255-byte limit for a file name and the library's own
    // path limit; the box must still quote the whole name.
    const std::u16string name(300, u'x');
    EXPECT_EQ(dll_comOpen(name.c_str(), 0, 0, 0, 0), 0);
    EXPECT_EQ(dll_IsComOpen(), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, cannotOpenText(name, 36, u"File name too long"));
}

// Only serial lines open (and pseudo-terminals, the simulator's stand-in); everything else fails before it
// is opened, with the box of a failed open.
TEST_F(PortTest, NamesOfNoSerialLineFailAsAFailedOpen) {
    VirtualSerialLine line;
    // A link left by an earlier run is removed first, because symlink fails when the path already
    // exists.
    const std::u16string simulatorLink = utf16(testenv::runtimeDir().toStdString()) + u"/vkp417-port-test";
    ::unlink(SerialLine::toUtf8(simulatorLink).c_str());
    ASSERT_EQ(::symlink(line.devicePath().c_str(), SerialLine::toUtf8(simulatorLink).c_str()), 0);
    // A lone low surrogate has no valid UTF-8 form, so this name cannot be turned into a path.
    const std::u16string unpaired = u"ttyS" + std::u16string(1, char16_t(0xDC01));
    struct Case {
        std::u16string name;
        int code;
        std::u16string systemText;
    };
    // The first five lead to something other than a serial line and fail with ENOTTY, including an
    // absolute path that leaves /dev by "..". The last three are refused as names with EINVAL: two
    // relative ones that contain a slash, and the unpaired surrogate.
    const Case cases[] = {
        {u"tty", ENOTTY, u"Inappropriate ioctl for device"},
        {u"ptmx", ENOTTY, u"Inappropriate ioctl for device"},
        {u"full", ENOTTY, u"Inappropriate ioctl for device"},
        {u"/dev/../etc/passwd", ENOTTY, u"Inappropriate ioctl for device"},
        {u"/proc/self/mem", ENOTTY, u"Inappropriate ioctl for device"},
        {u"../etc/passwd", EINVAL, u"Invalid argument"},
        {u"pts/0", EINVAL, u"Invalid argument"},
        {unpaired, EINVAL, u"Invalid argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SerialLine::toUtf8(c.name));
        // Each case must show exactly one box of its own.
        boxes().clear();
        EXPECT_EQ(dll_comOpen(c.name.c_str(), 0, 0, 2, 0), 0);
        EXPECT_EQ(dll_IsComOpen(), 0);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, cannotOpenText(c.name, c.code, c.systemText));
    }
    // The counterpart to the refusals: an absolute path outside /dev is accepted when the link
    // leads to a terminal line.
    EXPECT_EQ(dll_comOpen(simulatorLink.c_str(), 0, 0, 2, 0), 1) << "a pseudo-terminal behind a link opens";
}

TEST(PanelPortPath, DevicePathLimitCountsTheTerminator) {
    EXPECT_TRUE(PanelPort::devicePathFits(std::u16string(254, u'x')));  // "/dev/" + 254 + terminator = 260
    EXPECT_FALSE(PanelPort::devicePathFits(std::u16string(255, u'x')));
    // An absolute name gets no "/dev/" in front: 1 + 258 + terminator = 260 fits, and one
    // character more makes 261.
    EXPECT_TRUE(PanelPort::devicePathFits(u"/" + std::u16string(258, u'x')));
    EXPECT_FALSE(PanelPort::devicePathFits(u"/" + std::u16string(259, u'x')));
}

// Closing reports 1 whether or not a port is open. Re-opening reports 0 without an open port, even
// after one has been closed, and shows no box for it.
TEST_F(PortTest, CloseIsAlwaysSafeAndReOpenNeedsAnOpenPort) {
    EXPECT_EQ(dll_comReOpen(), 0);
    EXPECT_EQ(dll_comClose(), 1);
    VirtualSerialLine line;
    ASSERT_EQ(open(line), 1);
    EXPECT_EQ(dll_IsComOpen(), 1);
    EXPECT_EQ(dll_comClose(), 1);
    EXPECT_EQ(dll_IsComOpen(), 0);
    EXPECT_EQ(dll_comClose(), 1);
    EXPECT_EQ(dll_comReOpen(), 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PortTest, ReOpenBringsBackTheSameLineSettings) {
    VirtualSerialLine line;
    // Position 1 in each list: 19200 bit/s, odd parity, two stop bits.
    ASSERT_EQ(open(line, 1, 1, 1), 1);
    termios changed{};
    // The change is made through the library's own descriptor, as if the line settings had been
    // altered behind its back.
    const int fd = portFd(line);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::tcgetattr(fd, &changed), 0);
    ::cfsetspeed(&changed, B9600);
    // Together with the speed set above, all three settings checked at the end now differ from
    // those of the open, so finding them again proves that the re-open applied them.
    changed.c_cflag &= ~(PARODD | CSTOPB);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &changed), 0);
    // Confirms that the change took hold; otherwise the checks after the re-open would prove
    // nothing.
    ASSERT_EQ(line.lineState().baud, 9600u);

    EXPECT_EQ(dll_comReOpen(), 1);
    EXPECT_EQ(dll_IsComOpen(), 1);
    const auto state = line.lineState();
    EXPECT_EQ(state.baud, 19200u);
    EXPECT_TRUE(state.oddParity);
    EXPECT_EQ(state.stopBits, 2);
}

TEST_F(PortTest, ReOpenOfAVanishedPortShowsTheBoxAndLeavesItClosed) {
    // Held by pointer so that the device can be destroyed while the library still has it open.
    auto line = std::make_unique<VirtualSerialLine>();
    // Copied now, because the line is gone by the time the expected text is built.
    const std::u16string name = line->portName();
    ASSERT_EQ(open(*line), 1);
    line.reset(); // the adapter is pulled out
    EXPECT_EQ(dll_comReOpen(), 0);
    EXPECT_EQ(dll_IsComOpen(), 0);
    ASSERT_EQ(boxes().size(), 1u);
    // Only the start is compared, up to the error code, so the test does not depend on which error
    // the system gives for the vanished device.
    EXPECT_EQ(boxes()[0].text.rfind(PanelLinkText::cannotOpen + name + PanelLinkText::comErrorLine2, 0), 0u);
}

// A pseudo-terminal has no RS-485 mode: the port opens all the same, and the box tells it once each time the
// mode is turned on.
TEST_F(PortTest, Rs485ModeThatTheDriverLacksIsToldOnceAndNotFatal) {
    VirtualSerialLine line;
    ASSERT_EQ(open(line), 1);
    EXPECT_TRUE(boxes().empty()) << "off by default";
    dll_SetRs485Mode(1);
    // Three opens and three re-opens, six chances to tell the refusal, must add up to a single
    // box.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(open(line), 1) << i;
        EXPECT_EQ(dll_comReOpen(), 1) << i;
    }
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, PanelLinkText::comErrorCaption);
    const std::u16string start = PanelLinkText::rs485Refused + std::u16string(PanelLinkText::comErrorLine2);
    // Either error number is accepted, since the request for the mode may be refused as unknown to
    // the device or as an invalid argument.
    EXPECT_TRUE(boxes()[0].text == start + u"25: Inappropriate ioctl for device" ||
                boxes()[0].text == start + u"22: Invalid argument")
        << SerialLine::toUtf8(boxes()[0].text);

    // Turning on a mode that is already on must not count as a new turn, so the number of boxes
    // stays at 1.
    dll_SetRs485Mode(1);
    ASSERT_EQ(open(line), 1);
    EXPECT_EQ(boxes().size(), 1u) << "still on: nothing more to tell";
    // Going through off makes the next refusal news again, which brings the count to 2.
    dll_SetRs485Mode(0);
    ASSERT_EQ(open(line), 1);
    dll_SetRs485Mode(1);
    ASSERT_EQ(open(line), 1);
    EXPECT_EQ(boxes().size(), 2u) << "turned on again: told again";
}

// Checks how the text is put together for a step other than opening: the step's own words, the
// second line, the number (EIO is 5), the separator and the system's text, with no port name.
TEST(ComErrorBoxText, StepCodeAndSystemText) {
    std::setlocale(LC_MESSAGES, "C");
    EXPECT_EQ(ComErrorBox::text(PanelLinkText::cannotFlush, EIO),
              PanelLinkText::cannotFlush + std::u16string(PanelLinkText::comErrorLine2) + u"5" +
                  PanelLinkText::comErrorCodeSeparator + u"Input/output error");
}

} // namespace

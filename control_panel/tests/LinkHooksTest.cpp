#include "LinkMessageBridge.h"
#include "LinkTrace.h"
#include "live/LockedLink.h"
#include "live/PanelLinkState.h"
#include "ModbusFrames.h"
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "VKP417DLL.h"
#include "VirtualSerialLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Sends standard error into a file while it lives.
class CapturedStderr {
public:
    explicit CapturedStderr(const QString& path) : path_(path) {
        // Flushing before the switch keeps text already buffered out of the capture file.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
        ::dup2(::fileno(file), STDERR_FILENO);
        // After dup2 descriptor 2 refers to the file by itself, so closing the stream leaves the
        // capture running.
        std::fclose(file);
    }
    ~CapturedStderr() { restore(); }
    // Ends the capture before reading, because restore() flushes what is still buffered into the
    // file. Later output goes to the old standard error again.
    QByteArray text() {
        restore();
        QFile file(path_);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    // Runs from both text() and the destructor; saved_ at -1 marks the work as done, so the second
    // call does nothing.
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    QString path_;
    int saved_ = -1;
};

// A Modbus read of one register from device 1: 0x00CB is register 203, and the last two bytes are
// the checksum, low byte first. The reply carries two data bytes, 0x0019, which is 25.
const std::uint8_t kRequest[] = {0x01, 0x03, 0x00, 0xCB, 0x00, 0x01, 0xF5, 0xF4};
const std::uint8_t kReply[] = {0x01, 0x03, 0x02, 0x00, 0x19, 0x79, 0x8E};

TEST(LinkTrace, LineCarriesTimeBytesAndResult) {
    const QDateTime when(QDate(2026, 12, 15), QTime(6, 5, 3, 7));
    EXPECT_EQ(LinkTrace::line(when, kRequest, 8, kReply, 7, 1),
              QByteArray("2026-12-15 06:05:03.007 TX 01 03 00 CB 00 01 F5 F4 | RX 01 03 02 00 19 79 8E | result 1\n"));
    EXPECT_EQ(LinkTrace::line(when, kRequest, 8, nullptr, 0, 7),
              QByteArray("2026-12-15 06:05:03.007 TX 01 03 00 CB 00 01 F5 F4 | RX - | result 7\n"));
    // A negative length prints as "-" even though the reply pointer is valid, the same as a null
    // reply of length 0.
    EXPECT_EQ(LinkTrace::line(when, kRequest, 8, kReply, -1, 4),
              QByteArray("2026-12-15 06:05:03.007 TX 01 03 00 CB 00 01 F5 F4 | RX - | result 4\n"));
}

// What "-debug" prints for the panel's own calls: exactly one line per attempt, in the documented format
// and nothing else (no logging prefix, no second line per request).
TEST(LinkTrace, DebugTraceShowsEveryRequestAndReplyOfTheLinkOnce) {
    VirtualSerialLine line;
    line.startResponder([](const Bytes& request) -> VirtualSerialLine::Reply {
        if (request == frames::readRequest(1, 203, 1))
            return {{frames::readReply(1, {25})}};
        // An empty reply leaves the request unanswered, which the trace must show as "RX -".
        return {};
    });
    PanelLinkState state;
    LockedLink link(state);
    ASSERT_TRUE(link.open(line.portName().c_str(), 0, 0, 2, 1));
    link.setTimeOuts(50, 50);

    QByteArray trace;
    LockedLink::Result version{}, silent{};
    {
        CapturedStderr captured(testenv::home() + "/trace.txt");
        LinkTrace::enable(true);
        version = link.read(1, 203, 1);
        // The last argument is the number of attempts: 2 gives two identical lines below, each
        // still asking for one register.
        silent = link.read(1, 204, 2);
        LinkTrace::enable(false);
        // Made with the trace off but the capture still on, so a line from this read would raise
        // the count above three.
        link.read(1, 203, 1);
        trace = captured.text();
    }
    link.close();
    line.stopResponder();

    EXPECT_TRUE(version.ok);
    EXPECT_EQ(version.value, 25);
    EXPECT_FALSE(silent.ok);
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
    const QByteArray expected[] = {" TX 01 03 00 CB 00 01 F5 F4 | RX 01 03 02 00 19 79 8E | result 1",
                                   " TX 01 03 00 CC 00 01 44 35 | RX - | result 7",
                                   " TX 01 03 00 CC 00 01 44 35 | RX - | result 7"};
    // The final newline is cut first, as split would otherwise add an empty last element and spoil
    // the count.
    const QList<QByteArray> lines = trace.chopped(trace.endsWith('\n') ? 1 : 0).split('\n');
    ASSERT_EQ(lines.size(), std::size(expected)) << trace.toStdString();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        constexpr int kStampLength = 23;
        EXPECT_TRUE(stamp.match(QString::fromLatin1(lines[i].left(kStampLength))).hasMatch());
        EXPECT_EQ(lines[i].mid(kStampLength), expected[i]);
    }
}

TEST(LinkMessageBridge, LinkErrorFromAWorkerIsShownOnTheGuiThreadAndWaitsForIt) {
    ScriptedMessageBoxes boxes;
    LinkMessageBridge::install(boxes);
    std::atomic<bool> done{false};
    std::atomic<std::size_t> boxesSeenAtReturn{0};
    std::thread worker([&] {
        dll_comOpen(u"/no-such-folder/ttyVKP", 0, 0, 2, 1);
        boxesSeenAtReturn = boxes.boxes.size();
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    // The worker's call waits for a box that the GUI thread has to show, so events must be
    // processed here before join(). The time limit ends the loop if the call does not return.
    while (!done && waited.elapsed() < 30000) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    worker.join();
    LinkMessageBridge::uninstall();

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxesSeenAtReturn, 1u); // the library's call returned after the box
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка COM"));
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("/no-such-folder/ttyVKP")));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.boxes[0].thread, QCoreApplication::instance()->thread());
}

TEST(LinkMessageBridge, LinkErrorOnTheGuiThreadIsShownDirectly) {
    ScriptedMessageBoxes boxes;
    LinkMessageBridge::install(boxes);
    // No events are processed between this call and the check, so the box must have been shown by
    // the time the call returns 0.
    EXPECT_EQ(dll_comOpen(u"/no-such-folder/ttyVKP", 0, 0, 2, 1), 0);
    LinkMessageBridge::uninstall();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка COM"));
}

} // namespace

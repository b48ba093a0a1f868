// DeviceErrToStr: the exception texts in code page 1251, and the buffer rules.
#include "DeviceIoStrings.h"
#include "ModbusFrames.h"
#include "VirtualSerialLine.h"
#include "tarvesk_io.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

namespace {

// Bytes each text takes in code page 1251, by device error.
constexpr std::array<std::size_t, 10> kTextBytes = {11, 60, 65, 77, 92, 71, 34, 67, 73, 19};

// A code page 1251 character takes one byte and its UTF-8 form at least one, so an output as long
// as the input has room enough. The final resize drops what was not used.
std::string toCp1251(std::string_view utf8) {
    iconv_t cd = ::iconv_open("CP1251", "UTF-8");
    std::string in(utf8);
    std::string out(in.size(), '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t converted = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    // iconv reports failure as (size_t)-1. The check is not fatal, so the caller still gets
    // whatever was converted.
    EXPECT_NE(converted, static_cast<std::size_t>(-1));
    out.resize(out.size() - outLeft);
    return out;
}

// A device whose every answer is an exception with the code the test sets.
class DeviceErrorText : public ::testing::Test {
protected:
    VirtualSerialLine line;
    // The responder captures a copy of this pointer, not the fixture, so a code stored by provoke
    // shows up in the next reply.
    std::shared_ptr<std::atomic<int>> code = std::make_shared<std::atomic<int>>(0);

    void SetUp() override {
        line.startResponder([code = code](const Bytes&) {
            return VirtualSerialLine::Reply{
                {frames::exceptionReply(1, 0x03, static_cast<std::uint8_t>(code->load())), std::chrono::milliseconds(0)}};
        });
        // Far longer than a reply needs, so a slow machine does not turn the expected exception
        // into a missing reply.
        SetupTimeoutRW(20000, 20000);
        ASSERT_EQ(OpenPort(line.portName().c_str(), 2, 8, 0, 0), DeviceIoResult::success);
    }
    void TearDown() override { ClosePort(); }

    // DeviceErrToStr takes no code and describes the link's current device error, so a failing
    // read has to set that error first. Code 0 works too, because an exception is recognised by
    // the top bit of the function byte and not by its code.
    void provoke(int exceptionCode) {
        code->store(exceptionCode);
        std::int32_t value = 0;
        ASSERT_EQ(ReadSInt(1, 100, &value), DeviceIoResult::exceptionReply);
        ASSERT_EQ(GetDeviceErr(), static_cast<std::uint32_t>(exceptionCode));
    }
};

} // namespace

TEST_F(DeviceErrorText, EveryCodeGivesItsTextInCodePage1251) {
    // Codes 0 to 8 have a row each, while 9, 12, 128 and 255 share row 9. Codes 10 and 11 are left
    // out because they have gateway texts of their own.
    for (int exceptionCode : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 128, 255}) {
        provoke(exceptionCode);
        const std::size_t row = std::min(exceptionCode, 9);
        const std::string bytes = toCp1251(DeviceIoText::deviceErrors[row]);
        ASSERT_EQ(bytes.size(), kTextBytes[row]) << exceptionCode;

        // Only 120 of the 200 bytes are offered, which leaves 80 to show a write past the given
        // size. For code 3 the buffer must end up as 77 text bytes, 43 zeros and 80 untouched fill
        // bytes.
        std::array<char, 200> buffer;
        buffer.fill('\x5A');
        ASSERT_EQ(DeviceErrToStr(buffer.data(), 120), DeviceIoResult::success) << exceptionCode;
        EXPECT_EQ(std::string(buffer.data(), bytes.size()), bytes) << exceptionCode;
        // The whole given size is zeroed, nothing beyond it is touched.
        EXPECT_EQ(std::string(buffer.data() + bytes.size(), buffer.data() + 120), std::string(120 - bytes.size(), '\0'));
        EXPECT_EQ(std::string(buffer.data() + 120, buffer.end()), std::string(80, '\x5A'));
    }
}

// These two codes are the exception to the shared text that the other codes from 9 up get.
TEST_F(DeviceErrorText, GatewayExceptionsHaveTheirOwnTexts) {
    const std::array<std::pair<int, std::string_view>, 2> cases = {{
        {0x0A, "Шлюз: нет пути к устройству."},
        {0x0B, "Шлюз: устройство не ответило."},
    }};
    for (const auto& [exceptionCode, text] : cases) {
        SCOPED_TRACE(exceptionCode);
        provoke(exceptionCode);
        std::array<char, 120> buffer{};
        ASSERT_EQ(DeviceErrToStr(buffer.data(), static_cast<std::int32_t>(buffer.size())),
                  DeviceIoResult::success);
        EXPECT_EQ(std::string(buffer.data()), toCp1251(text));
    }
}

// The text of code 0 has 11 bytes, so size 12 is the smallest that works and 11 fails for want of
// the terminator alone. A refused call must leave the buffer as it was, also for zero and negative
// sizes.
TEST_F(DeviceErrorText, TextAndTerminatorMustFit) {
    provoke(0);
    const std::string text = toCp1251(DeviceIoText::deviceErrors[0]);
    std::array<char, 16> buffer;
    for (std::int32_t size : {11, 1, 0, -1, -100}) {
        buffer.fill('\x5A');
        EXPECT_EQ(DeviceErrToStr(buffer.data(), size), DeviceIoResult::bufferTooSmall) << size;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(16, '\x5A')) << size;
    }
    buffer.fill('\x5A');
    ASSERT_EQ(DeviceErrToStr(buffer.data(), 12), DeviceIoResult::success);
    // Appending the zero makes the comparison cover the terminator as well: 11 + 1 = 12 bytes.
    EXPECT_EQ(std::string(buffer.data(), 12), text + '\0');
    EXPECT_EQ(buffer[12], '\x5A');

    // Code 4 has the longest text in the table, 92 bytes, so the same limit is tried at its upper
    // end.
    provoke(4);
    std::array<char, 93> longest;
    EXPECT_EQ(DeviceErrToStr(longest.data(), 92), DeviceIoResult::bufferTooSmall);
    EXPECT_EQ(DeviceErrToStr(longest.data(), 93), DeviceIoResult::success);
    EXPECT_EQ(std::string(longest.data()), toCp1251(DeviceIoText::deviceErrors[4]));

    EXPECT_EQ(DeviceErrToStr(nullptr, 100), DeviceIoResult::bufferTooSmall) << "no buffer at all";
}

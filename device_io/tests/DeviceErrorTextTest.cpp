// DeviceErrToStr: the exception texts in code page 1251, and the buffer rules.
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

struct ExpectedText {
    const char* utf8;
    std::size_t bytes;
};
const std::array<ExpectedText, 10> expectedTexts = {{
    {"Нет ошибки.", 11},
    {"Принятый код функции не может быть обработан на подчиненном.", 60},
    {"Адрес данных указанный в запросе недоступен данному подчиненному.", 65},
    {"Величина содержащаяся в поле данных запроса является не допустимой величиной.", 77},
    {"Пока ведомый пытался выполнить затребованное действие произошла не восстанавливаемая ошибка.", 92},
    {"Ведомый принял запрос и обрабатывает его, но это требует много времени.", 71},
    {"Ведомый занят обработкой комманды.", 34},
    {"Ведомый не может выполнить программную функцию, принятую в запросе.", 67},
    {"Ведомый пытается читать расширенную память, но обнаружил ошибку паритета.", 73},
    {"Неизвестная ошибка.", 19},
}};

std::string toCp1251(const std::string& utf8) {
    iconv_t cd = ::iconv_open("CP1251", "UTF-8");
    std::string in = utf8;
    std::string out(in.size(), '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t converted = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    EXPECT_NE(converted, static_cast<std::size_t>(-1));
    out.resize(out.size() - outLeft);
    return out;
}

// A device whose every answer is an exception with the code the test sets.
class DeviceErrorText : public ::testing::Test {
protected:
    VirtualSerialLine line;
    std::shared_ptr<std::atomic<int>> code = std::make_shared<std::atomic<int>>(0);

    void SetUp() override {
        line.startResponder([code = code](const Bytes&) {
            return VirtualSerialLine::Reply{
                {frames::exceptionReply(1, 0x03, static_cast<std::uint8_t>(code->load())), std::chrono::milliseconds(0)}};
        });
        SetupTimeoutRW(20000, 20000);
        ASSERT_EQ(OpenPort(line.portName().c_str(), 2, 8, 0, 0), 0);
    }
    void TearDown() override { ClosePort(); }

    void provoke(int exceptionCode) {
        code->store(exceptionCode);
        std::int32_t value = 0;
        ASSERT_EQ(ReadSInt(1, 100, &value), -103);
        ASSERT_EQ(GetDeviceErr(), static_cast<std::uint32_t>(exceptionCode));
    }
};

} // namespace

TEST_F(DeviceErrorText, EveryCodeGivesItsTextInCodePage1251) {
    for (int exceptionCode : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 128, 255}) {
        provoke(exceptionCode);
        const ExpectedText& expected = expectedTexts[std::min(exceptionCode, 9)];
        const std::string bytes = toCp1251(expected.utf8);
        ASSERT_EQ(bytes.size(), expected.bytes) << exceptionCode;

        std::array<char, 200> buffer;
        buffer.fill('\x5A');
        ASSERT_EQ(DeviceErrToStr(buffer.data(), 120), 0) << exceptionCode;
        EXPECT_EQ(std::string(buffer.data(), bytes.size()), bytes) << exceptionCode;
        // The whole given size is zeroed, nothing beyond it is touched.
        EXPECT_EQ(std::string(buffer.data() + bytes.size(), buffer.data() + 120), std::string(120 - bytes.size(), '\0'));
        EXPECT_EQ(std::string(buffer.data() + 120, buffer.end()), std::string(80, '\x5A'));
    }
}

TEST_F(DeviceErrorText, TextAndTerminatorMustFit) {
    provoke(0);
    const std::string text = toCp1251(expectedTexts[0].utf8);
    std::array<char, 16> buffer;
    for (std::int32_t size : {11, 1, 0, -1, -100}) {
        buffer.fill('\x5A');
        EXPECT_EQ(DeviceErrToStr(buffer.data(), size), -3) << size;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(16, '\x5A')) << size;
    }
    buffer.fill('\x5A');
    ASSERT_EQ(DeviceErrToStr(buffer.data(), 12), 0);
    EXPECT_EQ(std::string(buffer.data(), 12), text + '\0');
    EXPECT_EQ(buffer[12], '\x5A');

    provoke(4);
    std::array<char, 93> longest;
    EXPECT_EQ(DeviceErrToStr(longest.data(), 92), -3);
    EXPECT_EQ(DeviceErrToStr(longest.data(), 93), 0);
    EXPECT_EQ(std::string(longest.data()), toCp1251(expectedTexts[4].utf8));
}

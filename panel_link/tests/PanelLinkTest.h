#pragma once

#include "VKP417DLL.h"
#include "VirtualSerialLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Base of the tests that go through the library's exports: records every "Ошибка COM" box and leaves the
// library as it found it (port closed, hooks off, default budgets).
class PanelLinkTest : public ::testing::Test {
protected:
    struct Box {
        std::u16string caption;
        std::u16string text;
    };
    static constexpr std::uint32_t kGenerousBudget = 5000; // milliseconds for replies that do come
    // Milliseconds for a relay that stays silent. Each new attempt discards what the device has not read yet,
    // so the budget also gives a busy machine time to let the device read the request.
    static constexpr std::uint32_t kSilentBudget = 300;

    void SetUp() override;
    void TearDown() override;

    static std::vector<Box>& boxes();
    // The text of the box of a failed open: the port name, the error code and its system text.
    static std::u16string cannotOpenText(const std::u16string& portName, int code, const std::u16string& systemText);
    // Opens the line's device with the given list positions (default: 9600 bit/s, no parity, one stop bit).
    static std::int32_t open(const VirtualSerialLine& line, std::int32_t speed = 0, std::int32_t parity = 2,
                             std::int32_t stopBits = 0);

    static void recordBox(const char16_t* caption, const char16_t* text);

    // The library's own descriptor of the line's device, found among the process's open files; -1 if none.
    static int portFd(const VirtualSerialLine& line);
};

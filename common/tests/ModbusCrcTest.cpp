#include "ModbusCrc.h"

#include <gtest/gtest.h>

TEST(ModbusCrc, MatchesKnownFrames) {
    // Read holding register 203 of slave 1; read 10 registers from 0 of slave 0x11 (textbook example).
    const std::uint8_t readVersion[] = {0x01, 0x03, 0x00, 0xCB, 0x00, 0x01};
    EXPECT_EQ(modbusCrc(readVersion, sizeof readVersion), 0xF4F5);
    const std::uint8_t textbook[] = {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03};
    EXPECT_EQ(modbusCrc(textbook, sizeof textbook), 0x8776);
    EXPECT_EQ(modbusCrc(nullptr, 0), 0xFFFF);
}

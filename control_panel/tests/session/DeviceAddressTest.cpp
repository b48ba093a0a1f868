/*
 * Checks that a typed device address becomes a number only if the whole text is decimal digits and
 * the value lies in 1 to 247; everything else gives no address.
 */
#include "live/DeviceAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceAddress, TakesOnlyDecimalSlaveAddresses1To247) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> address;
    };
    // Leading zeros pass, signs and spaces do not. 257 would become 1 if cut to a byte, and the
    // longest entry overflows even 64 bits.
    const Case cases[] = {
        {"1", 1},         {"247", 247},       {"12", 12},        {"007", 7},         {"", std::nullopt},
        {"0", std::nullopt}, {"248", std::nullopt}, {"257", std::nullopt}, {"abc", std::nullopt},
        {"1a", std::nullopt}, {" 5", std::nullopt}, {"-1", std::nullopt}, {"+5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DeviceAddress::parse(QString::fromUtf8(c.text)), c.address);
    }
}

} // namespace

/*
 * Checks that the address parser accepts plain decimal digits from 1 to 247 and returns nothing
 * for other text.
 */
#include "SlaveAddress.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// The address field's text as the main window hands it to the rule.
TEST(DeviceAddress, TakesOnlyDecimalSlaveAddresses1To247) {
    struct Case {
        const char* text;
        std::optional<int> address;
    };
    // Leading zeros are allowed. 257 would become 1 if cut to eight bits, and the twenty-digit
    // number exceeds even 64 bits.
    const Case cases[] = {
        {"1", 1},
        {"247", 247},
        {"12", 12},
        {"007", 7},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"248", std::nullopt},
        {"257", std::nullopt},
        {"abc", std::nullopt},
        {"1a", std::nullopt},
        {" 5", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SlaveAddress::parse(QString::fromUtf8(c.text).toStdU16String()), c.address);
    }
}

} // namespace

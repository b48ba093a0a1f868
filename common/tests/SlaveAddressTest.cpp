/*
 * Pins down which texts and stored numbers count as a device address: whole numbers from 1 to 247.
 * A text outside that gives no address at all, while a stored number outside it is replaced by 1.
 * Both tests walk a table and put the current row in the trace, so a failure names its row.
 */
#include "SlaveAddress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(SlaveAddress, TextsAreAddressesOnlyAsAsciiDigitsFrom1To247) {
    struct Case {
        std::u16string_view text;
        std::optional<int> address;
    };
    const Case cases[] = {
        {u"1", 1},
        {u"247", 247},
        {u"44", 44},
        {u"007", 7},
        {u"0000000000000000000001", 1},
        {u"", std::nullopt},
        {u"0", std::nullopt},      // the broadcast
        {u"000", std::nullopt},
        {u"248", std::nullopt},    // reserved
        {u"255", std::nullopt},
        {u"300", std::nullopt},    // 44 in the address byte
        {u"2147483647", std::nullopt},
        {u"99999999999999999999", std::nullopt},
        {u"-1", std::nullopt},
        {u"+5", std::nullopt},
        {u" 5", std::nullopt},
        {u"5 ", std::nullopt},
        {u"1a", std::nullopt},
        {u"0x10", std::nullopt},
        {u"1e2", std::nullopt},
        {u"\uFF15", std::nullopt},   // a full-width five
        {u"\u0665", std::nullopt},   // an Arabic-Indic five
    };
    for (const Case& c : cases) {
        const std::string narrow(c.text.begin(), c.text.end());
        SCOPED_TRACE(narrow);
        EXPECT_EQ(SlaveAddress::parse(c.text), c.address);
        // Narrowing keeps only the low byte of a unit, so U+0665 would turn into 0x65, the letter
        // e, a different text from the row's. The byte overload is therefore asked about ASCII
        // rows alone, the empty text included.
        if (std::all_of(c.text.begin(), c.text.end(), [](char16_t unit) { return unit < 0x80; })) {
            EXPECT_EQ(SlaveAddress::parse(std::string_view(narrow)), c.address);
        }
    }
}

TEST(SlaveAddress, AStoredAddressOutsideTheRangeIsUsedAsTheDefault) {
    // The low 32 bits of 4294967296 + 12 are 12, so that row fails if the number is cut to int
    // before its range is checked.
    const std::pair<std::int64_t, int> cases[] = {{1, 1},   {247, 247}, {12, 12},     {0, 1},
                                                  {248, 1}, {300, 1},   {-1, 1},      {2147483647, 1},
                                                  {-2147483648LL, 1}, {4294967296LL + 12, 1}};
    for (const auto& [stored, used] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(SlaveAddress::usable(stored), used);
        // Stored and used are equal just for the rows in range, so valid() must agree with
        // usable().
        EXPECT_EQ(SlaveAddress::valid(stored), stored == used);
    }
}

} // namespace

/*
 * Checks the copy of the settings that a settings window edits before anything is saved.
 * fromRecord() fills it from a PanelSettings record, the choices change the copy, and storeInto()
 * writes them back, leaving out the values that are empty or not allowed. The colours depend on
 * the style: style 1 uses those of the record, style 0 those of the system. The static helpers
 * judge the text of number boxes, the slave address, the time-outs and the position of the stored
 * port in the list.
 */
#include "settings/SettingsWorkingCopy.h"
#include "settings/LinkTimeOut.h"
#include "settings/PasswordVerifier.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Colors = SettingsWorkingCopy::Colors;

// No colour here equals one in kStored, so a comparison shows which of the two sources was used.
const Colors kSystem{0x00F0F0F0, 0x00101010, 0x00101010};
const Colors kStored{0x00112233, 0x00445566, 0x00778899};

// Fills in the colours whatever the style, so the tests can also show that they are ignored.
PanelSettings recordWithColors(int style) {
    PanelSettings record = PanelSettings::defaults();
    record.crBackground = kStored.background;
    record.crText = kStored.text;
    record.crParam = kStored.value;
    record.nStyle = style;
    return record;
}

TEST(SettingsWorkingCopy, ColoursComeFromTheRecordOnlyWithTheGraphicStyle) {
    struct Case {
        int storedStyle;
        int style;
        Colors colors;
    };
    // A stored style of 7 is read as 0 and so takes the system colours as well.
    for (const Case& c : {Case{1, 1, kStored}, Case{0, 0, kSystem}, Case{7, 0, kSystem}}) {
        SCOPED_TRACE(c.storedStyle);
        const auto copy = SettingsWorkingCopy::fromRecord(recordWithColors(c.storedStyle), kSystem);
        EXPECT_EQ(copy.style, c.style);
        EXPECT_EQ(copy.colors, c.colors);
    }
}

TEST(SettingsWorkingCopy, OpeningTakesEveryValueOfTheRecord) {
    PanelSettings record = PanelSettings::defaults();
    // Each value set here differs from its default, so a field that fromRecord() skipped would
    // show.
    record.nDevAddress = 17;
    record.nSpeed = 1;
    record.nParity = 0;
    record.nStopBits = 0;
    record.nTimeWrite = 120;
    record.nTimeRead = 130;
    record.nPollInterval = 250;
    record.bTopMost = 1;
    record.bAutostart = 1;
    record.bAutoConnect = 1;
    record.bPassword = 1;
    // 0x2A is bits 1, 3 and 5.
    record.nAskPassword = 0x2A;
    const auto copy = SettingsWorkingCopy::fromRecord(record, kSystem);
    EXPECT_FALSE(copy.port); // the port is what the window's list selects
    EXPECT_EQ(copy.devAddress, 17);
    EXPECT_EQ(copy.speed, 1);
    EXPECT_EQ(copy.dataBits, 0);
    EXPECT_EQ(copy.parity, 0);
    EXPECT_EQ(copy.stopBits, 0);
    EXPECT_EQ(copy.timeWrite, 120u);
    EXPECT_EQ(copy.timeRead, 130u);
    EXPECT_EQ(copy.pollInterval, 250u);
    EXPECT_TRUE(copy.topMost && copy.autostart && copy.autoConnect && copy.password);
    EXPECT_EQ(copy.askPassword, 0x2Au);
}

TEST(SettingsWorkingCopy, PickedColourIsLostThroughStyleZeroAndBack) {
    const PanelSettings record = recordWithColors(1);
    auto copy = SettingsWorkingCopy::fromRecord(record, kSystem);
    copy.colors.background = 0x000000FF;
    // chooseStyle() replaces all three colours, for 0 with the system's and for 1 with the
    // record's. The picked 0x000000FF is in neither set, so going back to style 1 gives 0x00112233
    // again.
    copy.chooseStyle(0, record, kSystem);
    EXPECT_EQ(copy.colors, kSystem);
    copy.chooseStyle(1, record, kSystem);
    EXPECT_EQ(copy.colors, kStored);
}

TEST(SettingsWorkingCopy, StoringWritesColoursOnlyWithTheGraphicStyle) {
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style);
        PanelSettings record = recordWithColors(1);
        auto copy = SettingsWorkingCopy::fromRecord(record, kSystem);
        copy.colors = {0x00000001, 0x00000002, 0x00000003};
        // The style is set directly because chooseStyle() would replace the colours picked above.
        copy.style = style;
        copy.storeInto(record);
        EXPECT_EQ(record.nStyle, style);
        // With style 0 the record keeps its earlier colours, so a later return to style 1 still
        // finds them.
        EXPECT_EQ(record.crBackground, style == 1 ? 1u : kStored.background);
        EXPECT_EQ(record.crText, style == 1 ? 2u : kStored.text);
        EXPECT_EQ(record.crParam, style == 1 ? 3u : kStored.value);
    }
}

TEST(SettingsWorkingCopy, ValuesLeftOutKeepTheirFields) {
    PanelSettings record = PanelSettings::defaults();
    record.nDevAddress = 9;
    record.nTimeWrite = 70;
    PanelSettings::setText(record.wComPort, QStringLiteral("ttyUSB3"));
    auto copy = SettingsWorkingCopy::fromRecord(record, kSystem);
    // An empty optional means that there is no value to store, and storeInto() then leaves the
    // field as it was.
    copy.port.reset();
    copy.devAddress.reset();
    copy.timeWrite.reset();
    // storeInto() writes this time as given; whether it lies in the link's range is a separate
    // question for timeOutAccepted().
    copy.timeRead = 0;
    copy.storeInto(record);
    EXPECT_EQ(PanelSettings::text(record.wComPort), QStringLiteral("ttyUSB3"));
    EXPECT_EQ(record.nDevAddress, 9);
    EXPECT_EQ(record.nTimeWrite, 70u);
    EXPECT_EQ(record.nTimeRead, 0u); // an entered 0 is a value
}

// The address box's text goes through the one slave address rule; what "Сохранить и выйти" would store
// outside 1 to 247 never reaches the record (0 is the broadcast, 300 would be slave 44 on the wire).
TEST(SettingsWorkingCopy, OnlySlaveAddressesAreTakenAndStored) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Leading zeros are allowed, so 007 is 7, but a sign is not. 2147483647 fits the integer type
    // and is refused by the range alone.
    for (const Case& c : {Case{"1", 1}, Case{"247", 247}, Case{"007", 7}, Case{"0", std::nullopt},
                          Case{"248", std::nullopt}, Case{"300", std::nullopt}, Case{"", std::nullopt},
                          Case{"+5", std::nullopt}, Case{"2147483647", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SettingsWorkingCopy::addressBoxValue(QString::fromLatin1(c.text)), c.value);
    }
    for (const std::int32_t address : {0, 248, 300, -1, 2147483647}) {
        SCOPED_TRACE(address);
        PanelSettings record = PanelSettings::defaults();
        record.nDevAddress = 9;
        auto copy = SettingsWorkingCopy::fromRecord(record, kSystem);
        // Goes past addressBoxValue(), so storeInto() has to drop the bad address by itself and
        // leave the 9 in place.
        copy.devAddress = address;
        EXPECT_FALSE(copy.addressAccepted());
        copy.storeInto(record);
        EXPECT_EQ(record.nDevAddress, 9);
    }
}

TEST(SettingsWorkingCopy, StoringTheChoicesLeavesThePasswordVerifier) {
    PanelSettings record = PanelSettings::defaults();
    ASSERT_TRUE(PasswordVerifier::store(record, QStringLiteral("secret-12")));
    record.bPassword = 1;
    record.nAskPassword = (1u << 2) | (1u << 4);
    // The 520 bytes from offset 580 are the whole wPassword field, 260 units of 2 bytes, so the
    // comparison also covers the units behind the terminator.
    const QByteArray verifier = record.toBytes().mid(580, 520);
    auto copy = SettingsWorkingCopy::fromRecord(record, kSystem);
    // Switching protection off clears just bPassword. The mask (4 + 16 = 20) and the verifier stay
    // in the record, ready for when it is switched on again.
    copy.password = false;
    copy.port = QStringLiteral("ttyACM0");
    copy.speed = 1;
    copy.parity = 1;
    copy.stopBits = 0;
    copy.devAddress = 247;
    copy.pollInterval = 1000;
    copy.topMost = true;
    copy.autostart = true;
    copy.autoConnect = true;
    copy.storeInto(record);
    EXPECT_EQ(record.bPassword, 0);
    EXPECT_EQ(record.nAskPassword, (1u << 2) | (1u << 4));
    EXPECT_EQ(record.toBytes().mid(580, 520), verifier);
    EXPECT_EQ(PanelSettings::text(record.wComPort), QStringLiteral("ttyACM0"));
    EXPECT_EQ(record.nSpeed, 1);
    EXPECT_EQ(record.nParity, 1);
    EXPECT_EQ(record.nStopBits, 0);
    EXPECT_EQ(record.nDevAddress, 247);
    EXPECT_EQ(record.nPollInterval, 1000u);
    EXPECT_EQ(record.bTopMost, 1);
    EXPECT_EQ(record.bAutostart, 1);
    EXPECT_EQ(record.bAutoConnect, 1);
}

TEST(SettingsWorkingCopy, OnlyTheFiveAskBitsAreStored) {
    PanelSettings record = PanelSettings::defaults();
    auto copy = SettingsWorkingCopy::fromRecord(record, kSystem);
    // Bits 1 to 5 give 2 + 4 + 8 + 16 + 32 = 62, which is 0x3E; bit 0 and bits 6 to 31 are dropped
    // on storing.
    copy.askPassword = 0xFFFFFFFF;
    copy.storeInto(record);
    EXPECT_EQ(record.nAskPassword, 0x3Eu);
}

TEST(SettingsWorkingCopy, NumberBoxesTakeDigitsOnlyUpToTheirLargestValue) {
    // The limits are those of the field types: 4294967295 for the unsigned times and 2147483647
    // for the signed address.
    constexpr std::uint32_t kTime = std::numeric_limits<std::uint32_t>::max();
    constexpr std::uint32_t kAddress = std::numeric_limits<std::int32_t>::max();
    struct Case {
        QString text;
        std::uint32_t largest;
        bool accepted;
        // Has no value both for an empty box and for a refused text; accepted tells the two apart.
        std::optional<std::uint32_t> value;
    };
    // An empty text is accepted, so a box can be cleared before a new number is typed. The limit
    // applies to the value and not to the length: the long row of zeros ending in 1 is 1, while
    // the long row of nines would overflow even 64 bits and still has to be refused. The last case
    // would pass a digit test that knows Unicode, so just 0 to 9 may count.
    const Case cases[] = {
        {QString(), kTime, true, std::nullopt},
        {QStringLiteral("0"), kTime, true, 0u},
        {QStringLiteral("050"), kTime, true, 50u},
        {QStringLiteral("4294967295"), kTime, true, kTime},
        {QStringLiteral("4294967296"), kTime, false, std::nullopt},
        {QStringLiteral("99999999999999999999999"), kTime, false, std::nullopt},
        {QStringLiteral("0000000000000000000001"), kTime, true, 1u},
        {QStringLiteral("2147483647"), kAddress, true, kAddress},
        {QStringLiteral("2147483648"), kAddress, false, std::nullopt},
        {QStringLiteral("-1"), kTime, false, std::nullopt},
        {QStringLiteral("+1"), kTime, false, std::nullopt},
        {QStringLiteral(" 1"), kTime, false, std::nullopt},
        {QStringLiteral("1a"), kTime, false, std::nullopt},
        {QStringLiteral("1.5"), kTime, false, std::nullopt},
        {QStringLiteral("\u0661\u0662"), kTime, false, std::nullopt}, // digits of another script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SettingsWorkingCopy::numberBoxAccepts(c.text, c.largest), c.accepted);
        EXPECT_EQ(SettingsWorkingCopy::numberBoxValue(c.text, c.largest), c.value);
    }
}

TEST(SettingsWorkingCopy, StoredPortSelectsItsEntryIgnoringCaseElseTheFirst) {
    const QStringList ports{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0"),
                            QStringLiteral("/run/user/0/vkp417/Sim")};
    struct Case {
        QStringList ports;
        QString stored;
        // -1 means that there is no entry to select, as with an empty list.
        int position;
    };
    // The whole name has to match: ttyUSB is the beginning of ttyUSB0 and still falls back to
    // position 0. Ignoring case applies to full paths as well.
    const Case cases[] = {
        {ports, QStringLiteral("ttyUSB0"), 1},
        {ports, QStringLiteral("TTYusb0"), 1},
        {ports, QStringLiteral("/RUN/user/0/vkp417/sim"), 2},
        {ports, QStringLiteral("COM1"), 0},
        {ports, QString(), 0},
        {ports, QStringLiteral("ttyUSB"), 0},
        {QStringList(), QStringLiteral("ttyUSB0"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(SettingsWorkingCopy::portPosition(c.ports, c.stored), c.position);
    }
}

TEST(SettingsWorkingCopy, TimeOutsOutsideTheLinksRangeAreRefusedAndStoredOnesUsedAsTheNearestEnd) {
    struct Case {
        std::optional<std::uint32_t> value;
        bool accepted;
        std::uint32_t used; // what the link is given for it as a stored value
    };
    const std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
    // The range is 10 to 5000 with both ends included. 9 and 5001 are refused as entries, but as
    // stored values they are used as 10 and 5000. An empty box is accepted because it leaves the
    // stored time unchanged.
    for (const Case& c : {Case{std::nullopt, true, 0}, Case{0, false, 10}, Case{9, false, 10}, Case{10, true, 10},
                          Case{50, true, 50}, Case{5000, true, 5000}, Case{5001, false, 5000},
                          Case{largest, false, 5000}}) {
        SCOPED_TRACE(c.value ? std::to_string(*c.value) : "empty");
        EXPECT_EQ(SettingsWorkingCopy::timeOutAccepted(c.value), c.accepted);
        // The empty case has no stored value to move into the range, so its 0 in used is not
        // compared.
        if (c.value) {
            EXPECT_EQ(LinkTimeOut::nearestSane(*c.value), c.used);
        }
    }
}

} // namespace

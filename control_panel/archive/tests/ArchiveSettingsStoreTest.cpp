/*
 * Checks how the archive settings travel through the panel's settings group as one 28-byte value
 * under "pdb", and how the interval is bounded when it is used. The fixture clears that value
 * before each of its tests, since they share one store and a value left by one test would change
 * what the next one loads.
 */
#include "archive/ArchiveSettingsStore.h"
#include "platform/PanelSettingsGroup.h"

#include <gtest/gtest.h>

namespace {

void storeRaw(const QVariant& value) {
    PanelSettingsGroup group;
    group.setValue("pdb", value);
    group.commit();
}

class ArchiveSettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        PanelSettingsGroup group;
        group.remove("pdb");
        group.commit();
    }
};

TEST_F(ArchiveSettingsStoreTest, DefaultsWhenAbsentOrWronglySized) {
    const QByteArray defaults =
        QByteArray::fromHex("00000000 01000000 51b24300 dc343000 e3af3000 43e7eb00 6f3a3900");
    EXPECT_EQ(ArchiveSettingsStore::load().toBytes(), defaults);
    // 27 and 29 lie on either side of the only accepted size, 28. The bytes are ones, so a value
    // taken by mistake would differ from the defaults. The number 5 is no byte array at all.
    for (const QVariant& stored :
         {QVariant(QByteArray(27, '\1')), QVariant(QByteArray(29, '\1')), QVariant(5)}) {
        SCOPED_TRACE(stored.toString().toStdString());
        storeRaw(stored);
        EXPECT_EQ(ArchiveSettingsStore::load().toBytes(), defaults);
    }
}

TEST_F(ArchiveSettingsStoreTest, SavedSettingsAreTheTwentyEightLittleEndianBytes) {
    ArchiveSettings settings = ArchiveSettings::defaults();
    settings.nAutoRecord = 1;
    // 86400 is 0x15180, stored as 80 51 01 00.
    settings.nInterval = 86400;
    settings.crGraph[4] = 0x00112233;
    ASSERT_TRUE(ArchiveSettingsStore::save(settings));
    PanelSettingsGroup group;
    EXPECT_EQ(group.value("pdb").toByteArray().toHex(),
              QByteArray("010000008051010051b24300dc343000e3af300043e7eb0033221100"));
    const ArchiveSettings loaded = ArchiveSettingsStore::load();
    EXPECT_EQ(loaded.toBytes(), settings.toBytes());
}

TEST(ArchiveSettings, IntervalIsKeptWithinOneSecondAndOneDay) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 1}, {1, 1}, {10, 10}, {86400, 86400}, {86401, 86400}, {0xFFFFFFFF, 86400}};
    for (auto [stored, used] : cases) {
        SCOPED_TRACE(stored);
        ArchiveSettings settings = ArchiveSettings::defaults();
        settings.nInterval = stored;
        EXPECT_EQ(settings.intervalSeconds(), used);
    }
}

} // namespace

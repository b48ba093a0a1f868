#include "PanelSettingsStore.h"
#include "PasswordVerifier.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

void storeRaw(const QString& name, const QVariant& value) {
    QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
    store.beginGroup(QStringLiteral("settings"));
    store.setValue(name, value);
    store.sync();
}

QVariant readRaw(const QString& name) {
    QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
    store.beginGroup(QStringLiteral("settings"));
    return store.value(name);
}

void clearStore() {
    QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
    store.clear();
    store.sync();
}

class PanelSettingsStoreTest : public testing::Test {
protected:
    void SetUp() override { clearStore(); }
    void TearDown() override { clearStore(); }
};

TEST_F(PanelSettingsStoreTest, StoreIsTheTarveskFileInTheConfigFolder) {
    ASSERT_TRUE(PanelSettingsStore::save(PanelSettings::defaults()));
    EXPECT_TRUE(QFile::exists(testenv::configHome() + "/Tarvesk/CPL_VKP417_Lift.conf"));
    EXPECT_EQ(readRaw("system").toByteArray().size(), 1108);
}

TEST_F(PanelSettingsStoreTest, SavedRecordLoadsBack) {
    PanelSettings s = PanelSettings::defaults();
    s.nDevAddress = 17;
    s.nSpeed = 1;
    s.crBackground = 0x00010203;
    PanelSettings::setText(s.wComPort, QStringLiteral("/tmp/vkp417-0/sim1"));
    ASSERT_TRUE(PanelSettingsStore::save(s));
    const PanelSettings loaded = PanelSettingsStore::load();
    EXPECT_EQ(loaded.toBytes(), s.toBytes());
}

TEST_F(PanelSettingsStoreTest, NoStoredRecordGivesTheDefaults) {
    EXPECT_EQ(PanelSettingsStore::load().toBytes(), PanelSettings::defaults().toBytes());
}

TEST_F(PanelSettingsStoreTest, WronglySizedRecordGivesTheDefaultsAndStaysAsItWas) {
    PanelSettings s = PanelSettings::defaults();
    s.nDevAddress = 99;
    const QByteArray good = s.toBytes();
    for (const QByteArray& stored : {good.left(1107), good + QByteArray(1, '\0')}) {
        storeRaw("system", stored);
        EXPECT_EQ(PanelSettingsStore::load().toBytes(), PanelSettings::defaults().toBytes()) << stored.size();
        EXPECT_EQ(readRaw("system").toByteArray(), stored) << stored.size();
    }
}

TEST_F(PanelSettingsStoreTest, ValueOfAnotherKindGivesTheDefaults) {
    storeRaw("system", QString(1108, u'x'));
    EXPECT_EQ(PanelSettingsStore::load().toBytes(), PanelSettings::defaults().toBytes());
}

TEST_F(PanelSettingsStoreTest, PlainPasswordBecomesItsVerifierInMemoryOnly) {
    PanelSettings s = PanelSettings::defaults();
    s.bPassword = 1;
    PanelSettings::setText(s.wPassword, QStringLiteral("Лифт2024"));
    storeRaw("system", s.toBytes());

    const PanelSettings loaded = PanelSettingsStore::load();
    const QString field = PanelSettings::text(loaded.wPassword);
    EXPECT_TRUE(field.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(field.contains(QStringLiteral("Лифт2024")));
    EXPECT_TRUE(PasswordVerifier::matches(QStringLiteral("Лифт2024"), loaded.wPassword));
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("лифт2024"), loaded.wPassword));
    // Nothing is written back by loading; the next save of the settings stores the verifier.
    EXPECT_EQ(readRaw("system").toByteArray(), s.toBytes());
}

TEST_F(PanelSettingsStoreTest, PowerChoicesDefaultToZeroAndKeepTheirValues) {
    for (int selector = 1; selector <= 3; ++selector)
        EXPECT_EQ(PanelSettingsStore::power(selector), 0);
    ASSERT_TRUE(PanelSettingsStore::setPower(1, 4));
    ASSERT_TRUE(PanelSettingsStore::setPower(3, 14));
    EXPECT_EQ(PanelSettingsStore::power(1), 4);
    EXPECT_EQ(PanelSettingsStore::power(2), 0);
    EXPECT_EQ(PanelSettingsStore::power(3), 14);
    EXPECT_EQ(readRaw("pow3").toInt(), 14);
}

} // namespace

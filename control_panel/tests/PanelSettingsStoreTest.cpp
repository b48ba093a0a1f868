/*
 * Checks how the panel's settings record and power choices are stored, loaded and protected on
 * disk. The tests go through the store's own calls and compare the outcome with what raw QSettings
 * access finds under the same names, or with a copy of the file itself. The fixture empties the
 * store around each test, as they all share one file in the test's configuration folder. Covered
 * are file modes, records of the wrong size or kind, plain passwords and writes refused for lack
 * of space.
 */
#include "settings/PanelSettingsStore.h"
#include "FileModes.h"
#include "FileSizeLimit.h"
#include "settings/PasswordVerifier.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Writes past the settings store, so a test can plant values that save() would not produce. sync()
// pushes the value to the file at once.
void storeRaw(const QString& name, const QVariant& value) {
    QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
    store.beginGroup(QStringLiteral("settings"));
    store.setValue(name, value);
    store.sync();
}

// An absent name gives an invalid QVariant, which converts to an empty byte array or 0.
QVariant readRaw(const QString& name) {
    QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
    store.beginGroup(QStringLiteral("settings"));
    return store.value(name);
}

// A value as the store file on disk holds it, read from a copy so that no cache of the store can answer.
QVariant onDisk(const QString& name) {
    QTemporaryDir folder;
    const QString copy = folder.filePath("copy.conf");
    // The copy has a path of its own, so QSettings has to parse it afresh. If there is no store
    // file the copy fails, and the value returned is invalid.
    QFile::copy(testenv::configHome() + "/Tarvesk/CPL_VKP417_Lift.conf", copy);
    QSettings store(copy, QSettings::IniFormat);
    store.beginGroup(QStringLiteral("settings"));
    return store.value(name);
}

// Default settings marked by one field, so a test can tell from the address which save reached the
// store.
PanelSettings withAddress(std::int32_t address) {
    PanelSettings s = PanelSettings::defaults();
    s.nDevAddress = address;
    return s;
}

void clearStore() {
    QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
    store.clear();
    store.sync();
}

class PanelSettingsStoreTest : public testing::Test {
protected:
    // Clearing before the test makes it independent of what an earlier one left; clearing
    // afterwards leaves nothing for other tests that read the same store.
    void SetUp() override { clearStore(); }
    void TearDown() override { clearStore(); }
};

TEST_F(PanelSettingsStoreTest, StoreIsTheTarveskFileInTheConfigFolder) {
    ASSERT_TRUE(PanelSettingsStore::save(PanelSettings::defaults()));
    EXPECT_TRUE(QFile::exists(testenv::configHome() + "/Tarvesk/CPL_VKP417_Lift.conf"));
    // The record is one block of 1108 bytes under "system"; the wrong-size test below relies on
    // this length.
    EXPECT_EQ(readRaw("system").toByteArray().size(), 1108);
}

// The file holds the password's verifier: it is the user's alone (less what the umask takes), a file an older
// store left readable to others loses those bits, and the folder made for it is the user's too.
TEST_F(PanelSettingsStoreTest, TheStoreFileIsTheUsersAlone) {
    const QString folder = testenv::configHome() + "/Tarvesk";
    const QString file = folder + "/CPL_VKP417_Lift.conf";
    struct Case {
        const char* what;
        mode_t umask;
        int before; // the file's mode before the store; 0: no file, -1: no folder either
        int fileAfter, folderAfter;
    };
    // The umask acts only when a file is created. An existing file at 0644 therefore comes out at
    // 0600 only if the store narrows its mode or replaces it, whatever the umask is.
    const Case cases[] = {
        {"first store, umask 022", 022, -1, 0600, 0700},
        {"first store, umask 077", 077, -1, 0600, 0700},
        {"left readable by an older store, umask 022", 022, 0644, 0600, 0700},
        {"left readable by an older store, umask 077", 077, 0644, 0600, 0700},
        {"left writable by the group, umask 077", 077, 0660, 0600, 0700},
        {"no file in the folder, umask 022", 022, 0, 0600, 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before < 0)
            ASSERT_TRUE(QDir(folder).removeRecursively());
        else if (c.before == 0)
            ASSERT_TRUE(!QFile::exists(file) || QFile::remove(file));
        else
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.before)), 0);
        const testenv::ScopedUmask umask(c.umask);
        PanelSettings record = PanelSettings::defaults();
        // An address set apart from the defaults proves that the new record reached the file, and
        // not just that the modes are right.
        record.nDevAddress = 40;
        ASSERT_TRUE(PanelSettingsStore::save(record));
        EXPECT_EQ(testenv::fileMode(file), c.fileAfter) << std::oct << testenv::fileMode(file);
        EXPECT_EQ(testenv::fileMode(folder), c.folderAfter) << std::oct << testenv::fileMode(folder);
        EXPECT_EQ(PanelSettings::fromBytes(onDisk("system").toByteArray())->nDevAddress, 40);
    }
}

TEST_F(PanelSettingsStoreTest, SavedRecordLoadsBack) {
    PanelSettings s = PanelSettings::defaults();
    s.nDevAddress = 17;
    s.nSpeed = 1;
    s.crBackground = 0x00010203;
    PanelSettings::setText(s.wComPort, QStringLiteral("/tmp/vkp417-0/sim1"));
    ASSERT_TRUE(PanelSettingsStore::save(s));
    const PanelSettings loaded = PanelSettingsStore::load();
    // Comparing the whole byte image covers the fields left at their defaults as well as the four
    // changed above.
    EXPECT_EQ(loaded.toBytes(), s.toBytes());
}

TEST_F(PanelSettingsStoreTest, NoStoredRecordGivesTheDefaults) {
    EXPECT_EQ(PanelSettingsStore::load().toBytes(), PanelSettings::defaults().toBytes());
}

TEST_F(PanelSettingsStoreTest, WronglySizedRecordGivesTheDefaultsAndStaysAsItWas) {
    PanelSettings s = PanelSettings::defaults();
    // The address makes the planted record differ from the defaults, so accepting it by mistake
    // would show.
    s.nDevAddress = 99;
    const QByteArray good = s.toBytes();
    // One byte too few and one too many: 1107 and 1109. The second check in the loop makes sure
    // that loading neither repairs nor removes the rejected value.
    for (const QByteArray& stored : {good.left(1107), good + QByteArray(1, '\0')}) {
        storeRaw("system", stored);
        EXPECT_EQ(PanelSettingsStore::load().toBytes(), PanelSettings::defaults().toBytes()) << stored.size();
        EXPECT_EQ(readRaw("system").toByteArray(), stored) << stored.size();
    }
}

TEST_F(PanelSettingsStoreTest, ValueOfAnotherKindGivesTheDefaults) {
    // The text has as many characters as the record has bytes, so a check of length alone would
    // let it through; the kind of the value must count too.
    storeRaw("system", QString(1108, u'x'));
    EXPECT_EQ(PanelSettingsStore::load().toBytes(), PanelSettings::defaults().toBytes());
}

TEST_F(PanelSettingsStoreTest, PlainPasswordBecomesItsVerifierInMemoryOnly) {
    PanelSettings s = PanelSettings::defaults();
    s.bPassword = 1;
    PanelSettings::setText(s.wPassword, QStringLiteral("Лифт2024"));
    // Planted raw so that the password lies in the store as plain text, which is what load() has
    // to convert.
    storeRaw("system", s.toBytes());

    const PanelSettings loaded = PanelSettingsStore::load();
    const QString field = PanelSettings::text(loaded.wPassword);
    EXPECT_TRUE(field.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(field.contains(QStringLiteral("Лифт2024")));
    EXPECT_TRUE(PasswordVerifier::matches(QStringLiteral("Лифт2024"), loaded.wPassword));
    // Differs from the password in the case of its first letter alone, so matching must respect
    // case.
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
    // Selector 2 was not set and must stay at 0, which shows that each selector has a value of its
    // own.
    EXPECT_EQ(PanelSettingsStore::power(2), 0);
    EXPECT_EQ(PanelSettingsStore::power(3), 14);
    EXPECT_EQ(readRaw("pow3").toInt(), 14);
}

// A store refused for want of disk space is not written by the next store that succeeds, and leaves the
// values that were stored before as they were.
TEST_F(PanelSettingsStoreTest, RefusedStoreLeavesNothingForTheNextStoreToWrite) {
    struct Case {
        const char* what;
        // Both steps are held as functions so that the loop can run them later, the first under
        // the size limit and the second without it.
        std::function<bool()> refused;
        std::function<bool()> next;
        std::int32_t address; // of the stored record afterwards
        // An empty QVariant means that the name must be missing from the file, not stored as 0.
        QVariant pow1, pow3;
    };
    // Every row starts from address 10 and pow1 = 1. In the first, saving address 20 is refused
    // and pow3 = 7 is then stored, so the file must hold 10, 1 and 7; finding 20 would mean that
    // the refused record was written along with the power choice.
    const Case cases[] = {
        {"record refused, then a power choice", [] { return PanelSettingsStore::save(withAddress(20)); },
         [] { return PanelSettingsStore::setPower(3, 7); }, 10, 1, 7},
        {"power choice refused, then the record", [] { return PanelSettingsStore::setPower(1, 5); },
         [] { return PanelSettingsStore::save(withAddress(30)); }, 30, 1, QVariant()},
        {"new power choice refused, then another", [] { return PanelSettingsStore::setPower(3, 9); },
         [] { return PanelSettingsStore::setPower(1, 2); }, 10, 2, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearStore();
        ASSERT_TRUE(PanelSettingsStore::save(withAddress(10)));
        ASSERT_TRUE(PanelSettingsStore::setPower(1, 1));
        {
            // The limit belongs to this inner block, so it covers the refused step and is gone
            // before the next one, which must succeed.
            FileSizeLimit full;
            full.set(16);
            EXPECT_FALSE(c.refused());
        }
        EXPECT_TRUE(c.next());
        const auto stored = PanelSettings::fromBytes(onDisk("system").toByteArray());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->nDevAddress, c.address);
        EXPECT_EQ(onDisk("pow1").toInt(), c.pow1.toInt());
        // toInt() gives 0 for a missing value as well, so presence is compared separately from the
        // number.
        EXPECT_EQ(onDisk("pow3").isValid(), c.pow3.isValid());
        EXPECT_EQ(onDisk("pow3").toInt(), c.pow3.toInt());
        // Loading must agree with the file, so no refused value may linger in memory either.
        EXPECT_EQ(PanelSettingsStore::load().nDevAddress, c.address);
    }
}

} // namespace

// The device selection dialog over a temporary plug-in folder: its list, the stored choice, the OK rules.
#include "ConfiguratorTestSupport.h"
#include "DeviceLibraryReader.h"
#include "PluginFolder.h"
#include "RealInput.h"
#include "settings/DeviceChoice.h"
#include "window/CInitDlg.h"
#include "window/InitDlgControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace Control = InitDlgControl;

// Fourth in the dialog's list, so the tests below choose it as index 3.
const QString kLift = QStringLiteral("ВКП-417-01 (лифт)");

// Each test starts from an empty store and opens the real dialog over the libraries scanned from
// the plug-in folder. A test that needs a stored choice calls store() before open(), because it
// expects that choice to be in the controls as soon as the dialog is open. The dialogs are locals
// of the tests, so they are gone before the boxes and the folder they were opened with.
class CInitDlgTest : public testing::Test {
protected:
    void SetUp() override { clearStore(); }
    // `connect` is 1 for online and 0 for offline. The version is stored as its text, so a number
    // that the library lacks, or an empty one, can be stored as well.
    void store(int connect, const QString& device, const QString& version) {
        ConfiguratorStore store;
        store.setValue(QStringLiteral("device_connect"), connect);
        store.setValue(QStringLiteral("device_select"), device);
        store.setValue(QStringLiteral("device_version"), version);
    }
    std::unique_ptr<CInitDlg> open() {
        auto dialog = std::make_unique<CInitDlg>(boxes, DeviceLibraryReader::scan(plugins.folder()));
        dialog->show();
        return dialog;
    }
    static QComboBox* devices(CInitDlg& d) { return control<QComboBox>(d, Control::device); }
    static QComboBox* versions(CInitDlg& d) { return control<QComboBox>(d, Control::version); }
    static QPushButton* ok(CInitDlg& d) { return control<QPushButton>(d, Control::ok); }

    PluginFolder plugins;
    RecordingBoxes boxes;
};

TEST_F(CInitDlgTest, ListsTheFoundLibrariesAndStartsOnlineWithoutChoice) {
    auto dialog = open();
    QStringList names;
    for (int i = 0; i < devices(*dialog)->count(); ++i)
        names << devices(*dialog)->itemText(i);
    // The order is not alphabetical, since "Две" stands before "ВКП". Other tests pick devices by
    // their index in this list, so a library added to the folder can shift them.
    EXPECT_EQ(names, (QStringList{"Без номера сборки", "Две записи одной версии", "ВКП-417", kLift}));
    // With nothing stored no device is preselected, and so OK stays disabled even though the
    // dialog is online.
    EXPECT_EQ(devices(*dialog)->currentIndex(), -1);
    EXPECT_TRUE(control<QCheckBox>(*dialog, Control::online)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*dialog, Control::offline)->isChecked());
    EXPECT_FALSE(versions(*dialog)->isEnabled());
    EXPECT_FALSE(control<QLabel>(*dialog, Control::versionLabel)->isEnabled());
    EXPECT_FALSE(ok(*dialog)->isEnabled());
}

TEST_F(CInitDlgTest, StoredChoiceIsFoundIgnoringLetterCase) {
    store(0, kLift.toLower(), QStringLiteral("25"));
    auto dialog = open();
    EXPECT_EQ(devices(*dialog)->currentText(), kLift);
    // The expected count comes from the library itself, so the test does not depend on how many
    // versions it holds. Only "25" at index 1 is fixed, by the check of versionIndex() below.
    EXPECT_EQ(versions(*dialog)->count(),
              static_cast<int>(
                  DeviceLibraryReader::versionNumbers(plugins.path("VKP417L.so").toStdString()).size()));
    EXPECT_EQ(versions(*dialog)->currentText(), QStringLiteral("25"));
    EXPECT_TRUE(control<QCheckBox>(*dialog, Control::offline)->isChecked());
    EXPECT_TRUE(versions(*dialog)->isEnabled());
    EXPECT_TRUE(ok(*dialog)->isEnabled());
    EXPECT_EQ(dialog->versionIndex(), std::optional<int>(1));
}

// Online, a known device is enough for OK, whatever version is stored. Offline, the stored version
// must also be in the device's list.
TEST_F(CInitDlgTest, OkRules) {
    struct Case {
        const char* what;
        int connect;
        QString device;
        QString version;
        bool okEnabled;
    };
    const Case cases[] = {
        {"stored device matches nothing", 1, QStringLiteral("ВКП-999"), QStringLiteral("25"), false},
        {"online with a version the library lacks", 1, kLift, QStringLiteral("99"), true},
        {"offline with a version the library lacks", 0, kLift, QStringLiteral("99"), false},
        {"offline without a stored version", 0, kLift, QString(), false},
        {"offline with a listed version", 0, kLift, QStringLiteral("30"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // store() overwrites all three names, so nothing of the previous case is left and the
        // store need not be cleared between cases.
        store(c.connect, c.device, c.version);
        auto dialog = open();
        EXPECT_EQ(ok(*dialog)->isEnabled(), c.okEnabled);
        // choiceComplete() has to agree with the state of the button in every case.
        EXPECT_EQ(dialog->choiceComplete(), c.okEnabled);
    }
}

TEST_F(CInitDlgTest, ChoosingAVersionOfflineAllowsOk) {
    store(0, kLift, QStringLiteral("99"));
    auto dialog = open();
    // The stored "99" is not in the list, so no version is selected; choosing entry 0 is then all
    // that OK still needs.
    EXPECT_EQ(versions(*dialog)->currentIndex(), -1);
    versions(*dialog)->setCurrentIndex(0);
    EXPECT_TRUE(ok(*dialog)->isEnabled());
    // Switching online and back keeps the rules.
    RealInput::click(*control<QCheckBox>(*dialog, Control::online));
    EXPECT_TRUE(control<QCheckBox>(*dialog, Control::online)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*dialog, Control::offline)->isChecked());
    RealInput::click(*control<QCheckBox>(*dialog, Control::online)); // a second click leaves it checked
    EXPECT_TRUE(control<QCheckBox>(*dialog, Control::online)->isChecked());
    EXPECT_FALSE(versions(*dialog)->isEnabled());
}

TEST_F(CInitDlgTest, ChoosingADeviceListsItsVersionsWithTheLastSelected) {
    auto dialog = open();
    devices(*dialog)->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so the
    // test emits it by hand.
    emit devices(*dialog)->activated(1);
    QStringList shown;
    for (int i = 0; i < versions(*dialog)->count(); ++i)
        shown << versions(*dialog)->itemText(i);
    // This library names version 26 twice. Both entries are listed, and the selection goes to the
    // last entry by position (index 2), not to the highest number.
    EXPECT_EQ(shown, (QStringList{"26", "26", "7"}));
    EXPECT_EQ(versions(*dialog)->currentIndex(), 2);
    EXPECT_TRUE(ok(*dialog)->isEnabled());
}

TEST_F(CInitDlgTest, ExitWritesNothing) {
    auto dialog = open();
    // Device and mode are both changed first, so an exit that stored its controls would leave
    // names in the store that SetUp() had emptied.
    devices(*dialog)->setCurrentIndex(3);
    emit devices(*dialog)->activated(3);
    RealInput::click(*control<QCheckBox>(*dialog, Control::offline));
    RealInput::click(*control<QPushButton>(*dialog, Control::exit));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(storedNames().isEmpty());
}

TEST_F(CInitDlgTest, OkWritesOnlyWhatChanged) {
    store(1, kLift, QStringLiteral("25"));
    ConfiguratorStore().remove(QStringLiteral("device_connect")); // online by default
    auto dialog = open();
    RealInput::click(*ok(*dialog));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(storedNames().contains(QStringLiteral("device_connect"))) << "online equals the default";
    EXPECT_EQ(dialog->libraryIndex(), 3);
    EXPECT_TRUE(dialog->online());

    // This dialog starts from what the first one left in the store. Offline differs from the
    // default, so this time device_connect is written, as 0.
    auto second = open();
    RealInput::click(*control<QCheckBox>(*second, Control::offline));
    versions(*second)->setCurrentIndex(0);
    RealInput::click(*ok(*second));
    const DeviceChoice stored = DeviceChoice::load();
    EXPECT_FALSE(stored.online);
    EXPECT_EQ(stored.device, kLift);
    EXPECT_EQ(stored.version, versions(*second)->itemText(0));
    EXPECT_EQ(ConfiguratorStore().value(QStringLiteral("device_connect")).toInt(), 0);
}

} // namespace

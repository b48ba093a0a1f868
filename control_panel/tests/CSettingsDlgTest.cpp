// The settings window on real widgets, over a real store in the temporary config folder, with relay
// simulators as the ports that are present.
#include "settings/CSettingsDlg.h"
#include "settings/AutostartEntry.h"
#include "settings/CPasswordDlg.h"
#include "widgets/CXLed.h"
#include "widgets/DisabledText.h"
#include "ControlName.h"
#include "settings/PanelSettingsStore.h"
#include "resources/PanelStrings.h"
#include "settings/PasswordDlgControls.h"
#include "settings/PasswordVerifier.h"
#include "PortScan.h"
#include "RealInput.h"
#include "ScriptedMessageBoxes.h"
#include "SerialLine.h"
#include "settings/SettingsDlgControls.h"
#include "SimulatorProcess.h"
#include "TestEnvironment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

namespace Control = SettingsDlgControl;

// Empties the same store that storedRecord() reads. sync() writes the removal out before
// returning, so the next test starts from a file without old values.
void clearStore() {
    QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
    store.clear();
    store.sync();
}

// The stored "system" value as a record; nothing when none was stored.
std::optional<PanelSettings> storedRecord() {
    // The organization and application names must match those in clearStore() and storePath(),
    // otherwise the tests would look at a different store from the one they clear.
    QSettings store(QStringLiteral("Tarvesk"), QStringLiteral("CPL_VKP417_Lift"));
    store.beginGroup(QStringLiteral("settings"));
    // Asking contains() first keeps "nothing was saved" apart from "a record was saved". Without
    // it, value() on a missing key would hand an empty byte array to fromBytes(). Many tests rely
    // on the empty result to prove that a refused save wrote nothing.
    if (!store.contains(QStringLiteral("system")))
        return std::nullopt;
    return PanelSettings::fromBytes(store.value(QStringLiteral("system")).toByteArray());
}

// Spells out the path where QSettings keeps its native format on Linux: the organization as
// folder, the application as file name with .conf. It is needed only where a test has to touch the
// file itself.
QString storePath() {
    return testenv::configHome() + "/Tarvesk/CPL_VKP417_Lift.conf";
}

// Keeps the order of the list, because the record stores list indexes and a reordered list would
// change the meaning of stored values.
QStringList entriesOf(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->itemText(i));
    return entries;
}

// Delivers the key press synchronously and straight to the target, so the window needs no focus or
// activation. A line edit inserts `text`, not `key`, so a character key must be given both.
void pressKey(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// The pattern of a test is to change `record` first, then call openWindow(), work the controls,
// and compare four results: `record` in memory, storedRecord() on disk, `boxes` for the messages
// shown and `effects` for the signals sent. Changes to `record` made after openWindow() are not
// what the window was filled from.
class CSettingsDlgTest : public testing::Test {
protected:
    // Clears up before the test as well as after it, so that leftovers of an interrupted run
    // cannot tick a box or leave an autostart entry behind.
    void SetUp() override {
        clearStore();
        QDir(autostartFolder).removeRecursively();
    }
    void TearDown() override { clearStore(); }

    // Can be called again within a test to see what a later window makes of the saved record.
    // `record`, `boxes` and `effects` carry over; only the window is new. References and pointers
    // to controls of the earlier window are dead afterwards.
    CSettingsDlg& openWindow() {
        dialog = std::make_unique<CSettingsDlg>(record, boxes, autostart);
        // The signals are connected before the window opens, so none can be missed. Each handler
        // only notes the last value in `effects`.
        QObject::connect(dialog.get(), &CSettingsDlg::topMostSettled,
                         [this](bool on) { effects.topMost = on; });
        QObject::connect(dialog.get(), &CSettingsDlg::lineSpeedSettled,
                         [this](int speed) { effects.speed = speed; });
        QObject::connect(dialog.get(), &CSettingsDlg::deviceAddressSettled,
                         [this](int address) { effects.address = address; });
        // open() returns at once instead of running an event loop of its own like exec(), which
        // lets the test go on and work the controls.
        dialog->open();
        return *dialog;
    }
    // Finds a control by the object name made from its number. The type counts too: a control with
    // the right name that is not a T gives null, and the failure prints the number.
    template <typename T> T* control(int id) const {
        T* found = dialog->findChild<T*>(controlName(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    // QAbstractButton covers push buttons, check boxes and radio buttons alike. click() does
    // nothing on a disabled button, and it sends no mouse events; tests that need real ones use
    // RealInput.
    void click(int id) const { control<QAbstractButton>(id)->click(); }
    QComboBox* list(int id) const { return control<QComboBox>(id); }
    QLineEdit* box(int id) const { return control<QLineEdit>(id); }
    QCheckBox* check(int id) const { return control<QCheckBox>(id); }
    // Names the Active group explicitly, so the answer is the same whether or not the window is
    // the active one.
    QColor windowColor() const { return dialog->palette().color(QPalette::Active, QPalette::Window); }

    // Answers the modal password dialog that `id` opens: `fill` types into it and ends it.
    void answerPasswordDialog(int id, const std::function<void(CPasswordDlg&)>& fill) {
        // Captured by reference and set inside the timer handler. If the click opens no password
        // dialog, it is still false after the click and the test fails.
        bool answered = false;
        // The timer has to be set before the click. click() does not return until the modal dialog
        // is closed, so the handler must already be waiting to run in the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* password = dialog->findChild<CPasswordDlg*>();
            // ASSERT_NE returns only from this lambda, not from the test; the check of `answered`
            // after the click covers that case.
            ASSERT_NE(password, nullptr);
            answered = true;
            fill(*password);
            // Ends the dialog if `fill` left it open, for example after a refused password.
            // Otherwise click() would never return and the test would hang.
            if (password->isVisible())
                password->reject();
        });
        click(id);
        EXPECT_TRUE(answered);
    }

    // The window works on this very object, not on a copy: after a save the tests read the new
    // values from here.
    PanelSettings record = PanelSettings::defaults();
    // Stands in for the real message boxes. It keeps each one shown in `boxes.boxes`, and
    // answerNext() sets the reply before the click that raises the box.
    ScriptedMessageBoxes boxes;
    // The next three members build on each other and are initialized in the order declared, so
    // they must stay in this order.
    const QString autostartFolder = testenv::home() + "/settings-autostart";
    const QString entryPath = autostartFolder + "/CPL_VKP417_Lift.desktop";
    AutostartEntry autostart{entryPath, QStringLiteral("/opt/tarvesk/bin/CPL_VKP417_Lift")};
    // Declared after `record`, `boxes` and `autostart` so that it is destroyed before them; the
    // window uses all three.
    std::unique_ptr<CSettingsDlg> dialog;
    // An empty optional means the signal has not come. It therefore differs from every value, and
    // a check such as `effects.topMost == false` also proves that the signal was sent.
    struct {
        std::optional<bool> topMost;
        std::optional<int> speed;
        std::optional<int> address;
    } effects;
};

// Looks up each control by number and compares its caption letter by letter, so a swapped number
// or a changed text shows up here rather than as a puzzling failure in another test.
TEST_F(CSettingsDlgTest, EveryControlCarriesItsNumberAndText) {
    openWindow();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Настройки"));
    struct Case {
        int id;
        QString text;
    };
    const Case buttons[] = {
        {Control::topMost, QStringLiteral("Поверх всех окон")},
        {Control::autostart, QStringLiteral("Автозапуск c Windows")},
        {Control::autoConnect, QStringLiteral("Авто подключение")},
        {Control::password, QStringLiteral("Установить пароль")},
        {Control::changePassword, QStringLiteral("Изменить")},
        {Control::askAtStart, QStringLiteral("запуске программы")},
        {Control::askAtSettings, QStringLiteral("открытии окна настроек")},
        {Control::askAtParameters, QStringLiteral("изменении параметров ВКП-417")},
        {Control::askAtConnect, QStringLiteral("при подключении к ВКП-417")},
        {Control::askAtArchive, QStringLiteral("управлении базой данных")},
        {Control::styleOrdinary, QStringLiteral("Windows обычный")},
        {Control::styleGraphic, QStringLiteral("Windows графический")},
        {Control::backgroundColor, QStringLiteral("Изменить")},
        {Control::textColor, QStringLiteral("Изменить")},
        {Control::paramColor, QStringLiteral("Изменить")},
        {Control::saveAndExit, QStringLiteral("Сохранить и выйти")},
        {Control::resetDefaults, QStringLiteral("Сброс по умолчанию")},
        {Control::close, QStringLiteral("Закрыть")},
    };
    for (const Case& c : buttons) {
        // Adds the control's number to the failure message, since three of the buttons share the
        // caption "Изменить".
        SCOPED_TRACE(c.id);
        auto* button = control<QAbstractButton>(c.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.text);
    }
    // Being the default button is what makes Enter in a number box save, which other tests rely
    // on.
    EXPECT_TRUE(control<QPushButton>(Control::saveAndExit)->isDefault());

    // The fixed labels and group titles are searched for by text alone, so the check does not
    // depend on their order or number.
    QStringList labels, groups;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        labels.append(label->text());
    for (const QGroupBox* group : dialog->findChildren<QGroupBox*>())
        groups.append(group->title());
    for (const char* text :
         {"COM порт:", "Скорость (бит / с):", "Биты данных:", "Четность:", "Стоповые биты:",
          "Адрес устройства:", "Время записи (мс):", "Время чтения (мс):", "Интервал опроса (мс):",
          "Безопасность:", "Цвет фона:", "Цвет текста:", "Цвет параметра:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    for (const char* text :
         {"Настройки связи", "Системные настройки", "Запрашивать пароль при:", "Настройки интерфейса"})
        EXPECT_TRUE(groups.contains(QString::fromUtf8(text))) << text;

    // The order matters as well as the texts, because the record holds the index: nSpeed 1 is
    // 19200, nParity 1 is "Нечет" and nStopBits 0 is one stop bit.
    EXPECT_EQ(entriesOf(list(Control::speed)), (QStringList{"9600", "19200"}));
    EXPECT_EQ(entriesOf(list(Control::dataBits)), (QStringList{"8"}));
    EXPECT_EQ(entriesOf(list(Control::parity)), (QStringList{"Чет", "Нечет", "Нет"}));
    EXPECT_EQ(entriesOf(list(Control::stopBits)), (QStringList{"1", "2"}));
    for (const int id :
         {Control::passwordIcon, Control::linkIcon, Control::systemIcon, Control::interfaceIcon})
        EXPECT_NE(control<CXLed>(id), nullptr);
}

// `record` is untouched here, so the window shows PanelSettings::defaults() translated into texts:
// index 0 of the speeds reads 9600, and the last parity entry reads "Нет".
TEST_F(CSettingsDlgTest, FirstStartShowsTheDefaults) {
    openWindow();
    EXPECT_EQ(list(Control::speed)->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(list(Control::dataBits)->currentText(), QStringLiteral("8"));
    EXPECT_EQ(list(Control::parity)->currentText(), QStringLiteral("Нет"));
    EXPECT_EQ(list(Control::stopBits)->currentText(), QStringLiteral("2"));
    EXPECT_EQ(box(Control::deviceAddress)->text(), QStringLiteral("1"));
    EXPECT_EQ(box(Control::timeWrite)->text(), QStringLiteral("50"));
    EXPECT_EQ(box(Control::timeRead)->text(), QStringLiteral("50"));
    EXPECT_EQ(box(Control::pollInterval)->text(), QStringLiteral("1"));
    // The mask strips the vertical part of the alignment, which would otherwise make the
    // comparison fail.
    for (const int id :
         {Control::deviceAddress, Control::timeWrite, Control::timeRead, Control::pollInterval})
        EXPECT_EQ(box(id)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << id;
    EXPECT_TRUE(control<QRadioButton>(Control::styleGraphic)->isChecked());
    EXPECT_FALSE(control<QRadioButton>(Control::styleOrdinary)->isChecked());
    // The same colour as the record's 0x00AEC6AF, whose lowest byte is red: AF is 175, C6 is 198
    // and AE is 174.
    EXPECT_EQ(windowColor(), QColor(175, 198, 174));
    EXPECT_FALSE(check(Control::password)->isChecked());
    EXPECT_EQ(control<CXLed>(Control::passwordIcon)->getState(), 0);
    // With the password off, everything that depends on it is disabled, not hidden.
    for (const int id :
         {Control::passwordFiller, Control::changePassword, Control::askAtStart, Control::askAtSettings,
          Control::askAtParameters, Control::askAtConnect, Control::askAtArchive})
        EXPECT_FALSE(control<QWidget>(id)->isEnabled()) << id;
    // The colour buttons are enabled because the default style is the graphic one; the ordinary
    // style disables them.
    for (const int id : {Control::backgroundColor, Control::textColor, Control::paramColor})
        EXPECT_TRUE(control<QWidget>(id)->isEnabled()) << id;
}

TEST_F(CSettingsDlgTest, PasswordBoxEnablesTheGroupAndShowsOnlyAFiller) {
    ASSERT_TRUE(PasswordVerifier::store(record, QStringLiteral("secret-12")));
    record.bPassword = 1;
    // Bit 3, the value 8, stands for "изменении параметров ВКП-417", so only that one of the two
    // boxes checked below may be ticked.
    record.nAskPassword = 1u << 3;
    openWindow();
    auto* filler = box(Control::passwordFiller);
    // The password has 9 characters and the filler 12, so the dots do not give away the real
    // length.
    EXPECT_EQ(filler->text().size(), 12);
    // Neither does the box hold the stored form of the password, which would carry this marker.
    EXPECT_FALSE(filler->text().contains(PasswordVerifier::marker));
    EXPECT_EQ(filler->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(filler->isReadOnly());
    EXPECT_EQ(control<CXLed>(Control::passwordIcon)->getState(), 1);
    EXPECT_TRUE(check(Control::askAtParameters)->isChecked());
    EXPECT_FALSE(check(Control::askAtConnect)->isChecked());

    // Switching off and on again must work in the same window, with the icon and the whole group
    // following each time, not only when the window is filled.
    check(Control::password)->setChecked(false);
    EXPECT_EQ(control<CXLed>(Control::passwordIcon)->getState(), 0);
    for (const int id :
         {Control::passwordFiller, Control::changePassword, Control::askAtStart, Control::askAtSettings,
          Control::askAtParameters, Control::askAtConnect, Control::askAtArchive})
        EXPECT_FALSE(control<QWidget>(id)->isEnabled()) << id;
    check(Control::password)->setChecked(true);
    EXPECT_TRUE(control<QWidget>(Control::askAtArchive)->isEnabled());
    EXPECT_EQ(control<CXLed>(Control::passwordIcon)->getState(), 1);
}

// A user's click on "Пароль" switches the questions of "Запрашивать пароль при:" on and off. In the graphic
// style the switched-off ones stay readable on the window's background.
TEST_F(CSettingsDlgTest, ClickOnThePasswordBoxSwitchesTheQuestionsAndTheirCaptionsStayReadable) {
    ASSERT_TRUE(PasswordVerifier::store(record, QStringLiteral("secret-12")));
    record.bPassword = 1;
    // The graphic style paints the window in the record's own background colour, so the contrast
    // has to be measured against that colour and not the system's.
    record.nStyle = 1;
    openWindow();
    const int questions[] = {Control::askAtStart, Control::askAtSettings, Control::askAtParameters,
                             Control::askAtConnect, Control::askAtArchive};
    // A real mouse click, in contrast to setChecked(), also proves that the box can be reached and
    // is not covered by another widget.
    RealInput::click(*check(Control::password));
    EXPECT_FALSE(check(Control::password)->isChecked());
    const QColor background = windowColor();
    for (const int id : questions) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(check(id)->isEnabled());
        // Reads the Disabled group because that is the one a switched-off box is drawn with; the
        // Active colour would say nothing about its caption.
        const QColor caption = check(id)->palette().color(QPalette::Disabled, QPalette::WindowText);
        EXPECT_GE(DisabledText::contrast(caption, background), 3.0) << caption.name().toStdString();
    }
    RealInput::click(*check(Control::password));
    for (const int id : questions)
        EXPECT_TRUE(check(id)->isEnabled()) << id;
}

// Switching the password off only clears bPassword. The verifier and the choice of questions stay
// in the record, so switching it on again needs no new password.
TEST_F(CSettingsDlgTest, ClearingThePasswordKeepsTheVerifierAndTheAskBits) {
    ASSERT_TRUE(PasswordVerifier::store(record, QStringLiteral("secret-12")));
    record.bPassword = 1;
    record.nAskPassword = (1u << 2) | (1u << 5);
    // Takes 520 bytes from offset 580 of the serialized record and compares them raw, so any
    // changed byte counts. Both numbers depend on the record's layout and must follow it if fields
    // move.
    const QByteArray verifier = record.toBytes().mid(580, 520);
    openWindow();
    check(Control::password)->setChecked(false);
    click(Control::saveAndExit);
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bPassword, 0);
    EXPECT_EQ(stored->nAskPassword, (1u << 2) | (1u << 5));
    EXPECT_EQ(stored->toBytes().mid(580, 520), verifier);
    EXPECT_TRUE(PasswordVerifier::matches(QStringLiteral("secret-12"), stored->wPassword));
}

TEST_F(CSettingsDlgTest, SaveStoresEveryValueAndBringsTheAutostartEntryInLine) {
    openWindow();
    // Every value set here differs from its default, so a field that is not carried over to the
    // record cannot pass unnoticed.
    list(Control::speed)->setCurrentIndex(1);
    list(Control::parity)->setCurrentIndex(1);
    list(Control::stopBits)->setCurrentIndex(0);
    box(Control::deviceAddress)->setText(QStringLiteral("17"));
    box(Control::timeWrite)->setText(QStringLiteral("120"));
    box(Control::timeRead)->setText(QStringLiteral("130"));
    box(Control::pollInterval)->setText(QStringLiteral("250"));
    check(Control::topMost)->setChecked(true);
    check(Control::autostart)->setChecked(true);
    check(Control::autoConnect)->setChecked(true);
    // The ask-at boxes are stored as they stand, also while the password is off and they are disabled.
    check(Control::askAtConnect)->setChecked(true);
    click(Control::saveAndExit);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    // What was written and what stays in memory must be the same bytes; a difference would show
    // only after a restart.
    EXPECT_EQ(stored->toBytes(), record.toBytes());
    EXPECT_EQ(record.nSpeed, 1);
    EXPECT_EQ(record.nParity, 1);
    EXPECT_EQ(record.nStopBits, 0);
    EXPECT_EQ(record.nDevAddress, 17);
    EXPECT_EQ(record.nTimeWrite, 120u);
    EXPECT_EQ(record.nTimeRead, 130u);
    EXPECT_EQ(record.nPollInterval, 250u);
    EXPECT_EQ(record.bTopMost, 1);
    EXPECT_EQ(record.bAutostart, 1);
    EXPECT_EQ(record.bAutoConnect, 1);
    EXPECT_EQ(record.bPassword, 0);
    // Only the "при подключении к ВКП-417" box was ticked, which is bit 4, the value 16.
    EXPECT_EQ(record.nAskPassword, 1u << 4);
    EXPECT_TRUE(QFile::exists(entryPath));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(effects.topMost, true);
    // The signal carries the list index, 1, and not the speed of 19200.
    EXPECT_EQ(effects.speed, 1);
    EXPECT_EQ(effects.address, 17);

    // The second window is filled from the record just saved, so its autostart box begins ticked.
    // Clearing it and saving must delete the entry file, which shows that the file follows the box
    // both ways.
    openWindow();
    check(Control::autostart)->setChecked(false);
    click(Control::saveAndExit);
    EXPECT_FALSE(QFile::exists(entryPath));
}

TEST_F(CSettingsDlgTest, NumberBoxesRefuseAnythingButDigitsAndAnEmptyBoxStoresNothing) {
    // 77 differs from the default of 50, so the check at the end tells a kept value from one reset
    // to its default.
    record.nTimeRead = 77;
    openWindow();
    QLineEdit* address = box(Control::deviceAddress);
    address->setFocus();
    // Selects the "1" already there, so that the first digit typed replaces it. The minus and the
    // letter are dropped, which leaves "42" of the four keys.
    address->selectAll();
    pressKey(address, Qt::Key_4, QStringLiteral("4"));
    pressKey(address, Qt::Key_Minus, QStringLiteral("-"));
    pressKey(address, Qt::Key_A, QStringLiteral("a"));
    pressKey(address, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(address->text(), QStringLiteral("42"));

    // An empty time box does not block saving: the record keeps its former value. The address box
    // behaves differently, where empty is refused.
    box(Control::timeRead)->clear();
    // Zero is a valid poll interval and is stored as such, while a read time of 0 is refused.
    box(Control::pollInterval)->setText(QStringLiteral("0"));
    click(Control::saveAndExit);
    EXPECT_EQ(record.nDevAddress, 42);
    EXPECT_EQ(record.nTimeRead, 77u);
    EXPECT_EQ(record.nPollInterval, 0u);
}

// An address box that holds no slave address is marked as it is typed, like the main window's field; "Сохранить
// и выйти" then stores nothing and leaves the window open in that box. 0 would be the broadcast, 300 would reach
// slave 44 through the address byte.
TEST_F(CSettingsDlgTest, AddressesOutside1To247AreMarkedAndNotStored) {
    // An empty `stored` means the window must refuse the text; otherwise it holds the number
    // expected in the record.
    struct Case {
        const char* typed;
        std::optional<std::int32_t> stored;
    };
    // The cases take both sides of each limit, 0 and 1 below, 247 and 248 above. "007" shows that
    // the value counts and not the spelling: it is accepted and stored as 7.
    const Case cases[] = {{"0", std::nullopt},   {"248", std::nullopt}, {"255", std::nullopt},
                          {"300", std::nullopt}, {"2147483647", std::nullopt},
                          {"", std::nullopt},    {"1", 1},              {"247", 247},
                          {"007", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // All cases run in one fixture, so the store and the record are put back by hand before
        // each.
        clearStore();
        record = PanelSettings::defaults();
        // 33 is neither the default nor one of the typed values, so an unchanged record can be
        // told from a reset or overwritten one.
        record.nDevAddress = 33;
        openWindow();
        // Real key presses and focusWidget() need an active window; without this wait the keys
        // could be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QLineEdit* field = box(Control::deviceAddress);
        // Taken while the box still shows the valid 33, so it is the unmarked colour to compare
        // with.
        const QColor normal = field->palette().color(QPalette::Base);
        const QString typed = QString::fromLatin1(c.typed);
        RealInput::typeOver(*field, typed);
        // The empty case has no character to type, so Backspace is what empties the box.
        if (typed.isEmpty())
            RealInput::key(*field, Qt::Key_Backspace);
        ASSERT_EQ(field->text(), typed) << "typed as it is, never cut to another address";
        // One line for both directions: the colour is unchanged exactly when the value is
        // acceptable.
        EXPECT_EQ(field->palette().color(QPalette::Base) == normal, c.stored.has_value());
        RealInput::key(*field, Qt::Key_Return); // the default button, "Сохранить и выйти"
        EXPECT_EQ(dialog->isVisible(), !c.stored);
        if (!c.stored) {
            EXPECT_FALSE(storedRecord());
            EXPECT_EQ(record.nDevAddress, 33);
            EXPECT_EQ(QApplication::focusWidget(), field);
            // A refusal must not be final. With 12 typed over the bad text the mark goes away, and
            // the same window can be saved.
            RealInput::typeOver(*field, QStringLiteral("12"));
            EXPECT_EQ(field->palette().color(QPalette::Base), normal);
            RealInput::click(*control<QAbstractButton>(Control::saveAndExit));
            EXPECT_FALSE(dialog->isVisible());
        }
        const auto stored = storedRecord();
        ASSERT_TRUE(stored);
        // Refused cases ended with the corrected 12, accepted ones with their own number.
        EXPECT_EQ(stored->nDevAddress, c.stored.value_or(12));
        EXPECT_EQ(effects.address, c.stored.value_or(12));
    }
}

// A record that holds an address outside 1 to 247 (an old or hand-edited one) opens with it marked, and is not
// stored again until the address is put right.
TEST_F(CSettingsDlgTest, StoredAddressOutsideTheRangeShowsMarkedAndIsNotStoredAgain) {
    record.nDevAddress = 300;
    openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QLineEdit* field = box(Control::deviceAddress);
    EXPECT_EQ(field->text(), QStringLiteral("300"));
    // The box is marked from the start, so there is no earlier colour of its own to compare with;
    // the write-time box, which holds a valid default, serves instead.
    EXPECT_NE(field->palette().color(QPalette::Base), box(Control::timeWrite)->palette().color(QPalette::Base));
    RealInput::click(*control<QAbstractButton>(Control::saveAndExit));
    EXPECT_TRUE(dialog->isVisible());
    // The 300 was set only in memory and the store was empty before, so any record found here
    // would come from the click.
    EXPECT_FALSE(storedRecord());
}

// A time-out the link would refuse is marked in its box as it is typed; "Сохранить и выйти" then stores
// nothing and leaves the window open in that box, until the value is put right.
TEST_F(CSettingsDlgTest, TimeOutsOutsideTheLinksRangeAreMarkedAndNotStored) {
    struct Case {
        int id;
        const char* typed;
    };
    // Both boxes are tried with a value too high and one too low. 4294967295 is the largest 32-bit
    // unsigned number, so it fits the field and has to be refused by the range and not by an
    // overflow.
    for (const Case& c : {Case{Control::timeRead, "4294967295"}, Case{Control::timeRead, "0"},
                          Case{Control::timeWrite, "5001"}, Case{Control::timeWrite, "9"}}) {
        SCOPED_TRACE(c.typed);
        clearStore();
        record = PanelSettings::defaults();
        openWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QLineEdit* field = box(c.id);
        const QColor normal = field->palette().color(QPalette::Base);
        const auto retype = [&](const QString& text) {
            RealInput::typeOver(*field, text);
            // Makes sure the box took the text in full. If it cut the number short, the test would
            // be checking a different value.
            ASSERT_EQ(field->text(), text);
        };
        const auto saveAndExit = [&] { RealInput::click(*control<QAbstractButton>(Control::saveAndExit)); };

        retype(QString::fromLatin1(c.typed));
        EXPECT_NE(field->palette().color(QPalette::Base), normal);
        saveAndExit();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(storedRecord());
        // A refused save must leave the record in memory alone too, not only the store.
        EXPECT_EQ(record.toBytes(), PanelSettings::defaults().toBytes());
        EXPECT_EQ(QApplication::focusWidget(), field);

        retype(QStringLiteral("200"));
        EXPECT_EQ(field->palette().color(QPalette::Base), normal);
        saveAndExit();
        EXPECT_FALSE(dialog->isVisible());
        const auto stored = storedRecord();
        ASSERT_TRUE(stored);
        // The list of cases names just these two boxes, so anything that is not the read time is
        // the write time.
        EXPECT_EQ(c.id == Control::timeRead ? stored->nTimeRead : stored->nTimeWrite, 200u);
    }
}

// A value stored outside the range (by an older program) shows marked when the window opens.
TEST_F(CSettingsDlgTest, StoredTimeOutOutsideTheRangeShowsMarked) {
    // The text must be shown as unsigned; read as a signed number, this value would appear as -1.
    record.nTimeRead = 4294967295u;
    openWindow();
    EXPECT_EQ(box(Control::timeRead)->text(), QStringLiteral("4294967295"));
    EXPECT_NE(box(Control::timeRead)->palette().color(QPalette::Base),
              box(Control::timeWrite)->palette().color(QPalette::Base));
}

TEST_F(CSettingsDlgTest, EnterSavesAndEscapeDoesNothing) {
    openWindow();
    QLineEdit* address = box(Control::deviceAddress);
    address->setText(QStringLiteral("5"));
    // QDialog closes on Escape by itself, so the window has to hold the key back. Nothing may be
    // stored either.
    pressKey(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(storedRecord());
    // The key goes to the address box, not to the button: the line edit passes Return on, and the
    // dialog then presses its default button.
    pressKey(address, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nDevAddress, 5);
}

// In the ordinary style the window works with system colours, while the record keeps its own
// three. Saving must not overwrite them with the system colours on display.
TEST_F(CSettingsDlgTest, StyleZeroKeepsTheRecordColours) {
    record.nStyle = 0;
    record.crBackground = 0x00010203;
    record.crText = 0x00040506;
    record.crParam = 0x00070809;
    openWindow();
    EXPECT_TRUE(control<QRadioButton>(Control::styleOrdinary)->isChecked());
    for (const int id : {Control::backgroundColor, Control::textColor, Control::paramColor})
        EXPECT_FALSE(control<QWidget>(id)->isEnabled()) << id;
    EXPECT_EQ(dialog->working().colors, CSettingsDlg::systemColors());
    // The ordinary style takes the palette's Button colour as the window background, not its
    // Window colour.
    EXPECT_EQ(windowColor(), QApplication::palette().color(QPalette::Active, QPalette::Button));
    click(Control::saveAndExit);
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nStyle, 0);
    EXPECT_EQ(stored->crBackground, 0x00010203u);
    EXPECT_EQ(stored->crText, 0x00040506u);
    EXPECT_EQ(stored->crParam, 0x00070809u);
}

TEST_F(CSettingsDlgTest, PickedColourIsLostThroughStyleZeroAndBack) {
    openWindow();
    // Takes the place of the colour dialog and answers at once. The lowest byte of a ColorRef is
    // red, so 0x000000FF is pure red, QColor(255, 0, 0).
    dialog->setColorPicker([](QWidget*, ColorRef) { return std::optional<ColorRef>(0x000000FF); });
    click(Control::backgroundColor);
    EXPECT_EQ(dialog->working().colors.background, 0x000000FFu);
    EXPECT_EQ(windowColor(), QColor(255, 0, 0));

    click(Control::styleOrdinary);
    EXPECT_EQ(dialog->working().style, 0);
    // Going to the ordinary style replaces the working colours, so the picked red is no longer
    // held anywhere.
    EXPECT_EQ(dialog->working().colors, CSettingsDlg::systemColors());
    EXPECT_FALSE(control<QWidget>(Control::backgroundColor)->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty());

    // Coming back loads the record's colours, which still hold the default background because
    // nothing was saved. This direction is also the one that shows the restart notice; the way to
    // the ordinary style showed none.
    click(Control::styleGraphic);
    EXPECT_EQ(dialog->working().colors.background, 0x00AEC6AFu);
    EXPECT_EQ(windowColor(), QColor(175, 198, 174));
    EXPECT_TRUE(control<QWidget>(Control::backgroundColor)->isEnabled());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ВКП-417"));
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("Настройки интерфейса вступят в силу после перезапуска программы."));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Information);

    click(Control::saveAndExit);
    EXPECT_EQ(record.crBackground, 0x00AEC6AFu);
}

TEST_F(CSettingsDlgTest, PickedColoursAreStoredWithTheGraphicStyleAndACancelledPickKeepsTheColour) {
    openWindow();
    dialog->setColorPicker(
        [](QWidget*, ColorRef start) { return std::optional<ColorRef>(start ^ 0x00FFFFFF); });
    click(Control::textColor);
    click(Control::paramColor);
    // An empty optional is a cancelled choice; the background must stay as it was.
    dialog->setColorPicker([](QWidget*, ColorRef) { return std::optional<ColorRef>(); });
    click(Control::backgroundColor);
    EXPECT_EQ(dialog->palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 255, 255));
    // The parameter colour is the text colour of the number boxes, while the text colour goes to
    // the window's own captions.
    EXPECT_EQ(box(Control::timeWrite)->palette().color(QPalette::Active, QPalette::Text),
              QColor(255, 255, 0));
    EXPECT_EQ(record.crText, 0x00000000u); // the record changes only when stored
    click(Control::saveAndExit);
    EXPECT_EQ(record.crBackground, 0x00AEC6AFu);
    EXPECT_EQ(record.crText, 0x00FFFFFFu);
    EXPECT_EQ(record.crParam, 0x0000FFFFu);
}

TEST_F(CSettingsDlgTest, ResetThenCloseStoresNothingButTheRecordHasTheDefaults) {
    record.bTopMost = 1;
    record.bPassword = 1;
    record.bAutostart = 1;
    record.nAskPassword = 1u << 1;
    record.nSpeed = 1;
    record.nDevAddress = 33;
    ASSERT_TRUE(PasswordVerifier::store(record, QStringLiteral("secret-12")));
    // Puts the non-default record into the store as well, so the end of the test can show that the
    // reset did not reach it.
    ASSERT_TRUE(PanelSettingsStore::save(record));
    const QByteArray before = record.toBytes();
    openWindow();

    // The answer has to be set first, since the box is raised and answered within the click. "No"
    // must leave every byte of the record as it was.
    boxes.answerNext(QMessageBox::No);
    click(Control::resetDefaults);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Сброс параметров"));
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("ВНИМАНИЕ: Вы пытаетесь сбросить все настройки на заводские. Продолжить?"));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(record.toBytes(), before);

    boxes.answerNext(QMessageBox::Yes);
    click(Control::resetDefaults);
    // The reset acts on the record at once, unlike edits in the controls, which wait for the save.
    // Closing the window therefore does not bring the old values back in memory.
    EXPECT_EQ(record.toBytes(), PanelSettings::defaults().toBytes());
    EXPECT_FALSE(check(Control::topMost)->isChecked());
    EXPECT_FALSE(check(Control::password)->isChecked());
    EXPECT_FALSE(check(Control::askAtStart)->isChecked());
    EXPECT_EQ(box(Control::deviceAddress)->text(), QStringLiteral("1"));
    EXPECT_EQ(list(Control::speed)->currentText(), QStringLiteral("9600"));

    click(Control::close);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    // The store still holds the former settings, so without a save they return when the record is
    // next loaded from it.
    EXPECT_EQ(stored->toBytes(), before);
    // On closing, the signals carry the values of the record, by now the defaults, and so the
    // running program follows the reset.
    EXPECT_EQ(effects.topMost, false);
    EXPECT_EQ(effects.speed, 0);
    EXPECT_EQ(effects.address, 1);
}

TEST_F(CSettingsDlgTest, CloseStoresNothingAndKeepsTheRecord) {
    openWindow();
    box(Control::deviceAddress)->setText(QStringLiteral("99"));
    check(Control::topMost)->setChecked(true);
    click(Control::close);
    EXPECT_FALSE(storedRecord());
    EXPECT_EQ(record.toBytes(), PanelSettings::defaults().toBytes());
    // The signals come on closing too, but with the record's values: false and 1, not the ticked
    // box and the typed 99.
    EXPECT_EQ(effects.topMost, false);
    EXPECT_EQ(effects.address, 1);
}

TEST_F(CSettingsDlgTest, RefusedStoreShowsTheErrorAndTheValuesActInMemory) {
    // Any store file has to go first, because a folder cannot be created under the name of an
    // existing file. A folder in its place makes writing fail whatever rights the test runs with.
    QFile::remove(storePath());
    ASSERT_TRUE(QDir().mkpath(storePath())); // a folder where the store file belongs
    openWindow();
    box(Control::deviceAddress)->setText(QStringLiteral("12"));
    check(Control::autostart)->setChecked(true);
    click(Control::saveAndExit);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("Невозможно сохранить настройки. Повторите попытку позже."));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    // The window closes in spite of the error. The values hold until the program ends, and the
    // message tells the user that they were not saved.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(record.nDevAddress, 12);
    EXPECT_EQ(record.bAutostart, 1);
    EXPECT_FALSE(QFile::exists(entryPath)); // the entry follows only a stored record
    // Frees the path again, so that clearStore() and the tests that follow can write their store.
    ASSERT_TRUE(QDir(storePath()).removeRecursively());
}

TEST_F(CSettingsDlgTest, NewPasswordTakesEffectAtOnceAndIsStoredWithTheRecord) {
    // The "Изменить" button is enabled only while the password is on; without this the click would
    // open nothing.
    record.bPassword = 1;
    openWindow();
    answerPasswordDialog(Control::changePassword, [](CPasswordDlg& password) {
        password.findChild<QLineEdit*>(controlName(PasswordDlgControl::password))->setText("new-pass-1");
        password.findChild<QLineEdit*>(controlName(PasswordDlgControl::repetition))->setText("new-pass-1");
        password.findChild<QPushButton*>(controlName(StandardControl::ok))->click();
    });
    EXPECT_TRUE(boxes.boxes.empty());
    // The new verifier is in the record as soon as the password dialog is confirmed, while the
    // store gets it only with the save below.
    EXPECT_TRUE(PasswordVerifier::matches(QStringLiteral("new-pass-1"), record.wPassword));
    EXPECT_FALSE(storedRecord());

    click(Control::saveAndExit);
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(PasswordVerifier::matches(QStringLiteral("new-pass-1"), stored->wPassword));
}

TEST_F(CSettingsDlgTest, NewPasswordOfMoreThan255CharactersIsRefusedAndCancelChangesNothing) {
    ASSERT_TRUE(PasswordVerifier::store(record, QStringLiteral("secret-12")));
    record.bPassword = 1;
    const QByteArray before = record.toBytes();
    openWindow();
    answerPasswordDialog(Control::changePassword, [](CPasswordDlg& password) {
        // With the text shown plainly the repetition box is left empty here, and the refusal is
        // still the one about storing and not one about differing entries.
        password.findChild<QCheckBox*>(controlName(PasswordDlgControl::showPlain))->setChecked(true);
        auto* text = password.findChild<QLineEdit*>(controlName(PasswordDlgControl::password));
        text->setMaxLength(1000); // past the box's own limit, as a pasted text would come from elsewhere
        // 256 characters are one more than the longest password that can be stored.
        text->setText(QString(256, u'x'));
        password.findChild<QPushButton*>(controlName(StandardControl::ok))->click();
    });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ошибка ввода пароля"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Невозможно сохранить новый пароль."));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(record.toBytes(), before);

    answerPasswordDialog(Control::changePassword, [](CPasswordDlg& password) {
        password.findChild<QPushButton*>(controlName(StandardControl::cancel))->click();
    });
    // Still the one box from the refusal: cancelling shows no message.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(record.toBytes(), before);
}

// Chooses the port list's last entry, "Сетевой порт…", as a user does: opens the list and picks it by key.
void chooseLastPort(QComboBox& ports) {
    // The click opens the drop-down list. The keys then go to its view, not to the combo box,
    // because the open list is what receives them; End moves to the last entry and Return picks
    // it.
    RealInput::click(ports);
    RealInput::key(*ports.view(), Qt::Key_End);
    RealInput::key(*ports.view(), Qt::Key_Return);
}

// Compares with the window's own Base colour, which is what an unmarked box shows, so no colour
// has to be saved beforehand.
bool markedRefused(const QLineEdit& box, const QWidget& window) {
    return box.palette().color(QPalette::Base) != window.palette().color(QPalette::Base);
}

TEST_F(CSettingsDlgTest, GatewayAddressIsTypedUnderTheNetworkEntryAndABadOneIsNotStored) {
    openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QComboBox* ports = list(Control::port);
    QLineEdit* gateway = box(Control::gatewayAddress);
    EXPECT_FALSE(gateway->isEnabled());
    // isVisibleTo() tells whether the note would show with the window, so the answer depends on
    // the note's own state and not on the window's.
    EXPECT_FALSE(control<QLabel>(Control::networkNote)->isVisibleTo(dialog.get()));
    chooseLastPort(*ports);
    ASSERT_EQ(ports->currentText(), QStringLiteral("Сетевой порт…"));
    EXPECT_TRUE(gateway->isEnabled());
    EXPECT_EQ(control<QLabel>(Control::networkNote)->text(),
              QStringLiteral("Для сетевого порта скорость, биты данных, четность и стоповые биты не используются."));
    EXPECT_TRUE(control<QLabel>(Control::networkNote)->isVisibleTo(dialog.get()));
    // These settings belong to a serial line and have no meaning for a network port, so they are
    // all switched off together.
    for (const int id : {Control::speed, Control::dataBits, Control::parity, Control::stopBits, Control::rs485Mode})
        EXPECT_FALSE(control<QWidget>(id)->isEnabled()) << id;

    const auto saveAndExit = [&] { RealInput::click(*control<QAbstractButton>(Control::saveAndExit)); };
    // Each address is wrong in one way: a port above 65535, no host, an unknown scheme, no port
    // number.
    for (const char* bad : {"tcp://gw:70000", "rtu+tcp://:502", "udp://gw:502", "tcp://gw"}) {
        SCOPED_TRACE(bad);
        RealInput::typeOver(*gateway, QString::fromUtf8(bad));
        EXPECT_TRUE(markedRefused(*gateway, *dialog));
        // While the address is bad, the window holds no port at all instead of the last good one,
        // so a wrong text cannot be mistaken for a usable port.
        EXPECT_EQ(dialog->working().port, std::nullopt);
        saveAndExit();
        EXPECT_TRUE(dialog->isVisible()) << "a bad address keeps the window open";
        EXPECT_FALSE(storedRecord()) << "nothing is stored";
        EXPECT_EQ(QApplication::focusWidget(), gateway);
    }
    RealInput::typeOver(*gateway, QStringLiteral("rtu+tcp://127.0.0.1:4001"));
    EXPECT_FALSE(markedRefused(*gateway, *dialog));
    saveAndExit();
    EXPECT_FALSE(dialog->isVisible());
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(PanelSettings::text(stored->wComPort), QStringLiteral("rtu+tcp://127.0.0.1:4001"));
}

TEST_F(CSettingsDlgTest, StoredGatewayAddressOpensUnderTheNetworkEntry) {
    // The address shares the record field with the names of serial ports. Its form alone must lead
    // the window to the network entry, as it matches no port in the list.
    PanelSettings::setText(record.wComPort, QStringLiteral("tcp://10.0.0.7:502"));
    openWindow();
    EXPECT_EQ(list(Control::port)->currentText(), QStringLiteral("Сетевой порт…"));
    EXPECT_EQ(box(Control::gatewayAddress)->text(), QStringLiteral("tcp://10.0.0.7:502"));
    EXPECT_TRUE(box(Control::gatewayAddress)->isEnabled());
    EXPECT_EQ(dialog->working().port, QStringLiteral("tcp://10.0.0.7:502"));
    EXPECT_FALSE(list(Control::speed)->isEnabled());
}

TEST_F(CSettingsDlgTest, Rs485ModeIsOffByDefaultAndStoredBesideTheRecord) {
    openWindow();
    QCheckBox* rs485 = check(Control::rs485Mode);
    EXPECT_EQ(rs485->text(), QStringLiteral("Режим RS-485 (RTS при передаче)"));
    EXPECT_FALSE(rs485->isChecked());
    RealInput::click(*rs485);
    EXPECT_TRUE(rs485->isChecked());
    RealInput::click(*control<QAbstractButton>(Control::saveAndExit));
    EXPECT_TRUE(PanelSettingsStore::rs485Mode());
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    // The mode is kept under a key of its own, so the bytes of the record stay the same with it on
    // or off.
    EXPECT_EQ(stored->toBytes(), record.toBytes()) << "the record itself has no room for it";

    openWindow();
    EXPECT_TRUE(check(Control::rs485Mode)->isChecked());
    // The box is cleared by the click, but the window is then closed without saving, so the stored
    // mode must stay on.
    RealInput::click(*check(Control::rs485Mode));
    RealInput::click(*control<QAbstractButton>(Control::close));
    EXPECT_TRUE(PanelSettingsStore::rs485Mode()) << "closing without saving keeps it";
}

class CSettingsDlgPortTest : public CSettingsDlgTest {
protected:
    // A member of the fixture, so it is started before the test body opens the window and its port
    // is there when the list is first filled.
    SimulatorProcess sim{{"--link", "settings-sim"}};
};

TEST_F(CSettingsDlgPortTest, RunningSimulatorIsListedAndTheStoredPortMatchedIgnoringCase) {
    ASSERT_FALSE(sim.link().isEmpty());
    // The upper-case name must still find its entry. After the save the record holds the spelling
    // of the list, so the difference does not last.
    PanelSettings::setText(record.wComPort, sim.link().toUpper());
    openWindow();
    QComboBox* ports = list(Control::port);
    EXPECT_TRUE(ports->isEnabled());
    EXPECT_TRUE(entriesOf(ports).contains(sim.link()));
    EXPECT_EQ(ports->currentText(), sim.link());
    click(Control::saveAndExit);
    EXPECT_EQ(PanelSettings::text(record.wComPort), sim.link());
}

TEST_F(CSettingsDlgPortTest, StoredPortThatIsGoneSelectsAndStoresTheFirstEntry) {
    // A name that no port is expected to have. With no match the window falls back to the first
    // entry, and saving replaces the missing port by it.
    PanelSettings::setText(record.wComPort, QStringLiteral("ttyUSB99"));
    openWindow();
    QComboBox* ports = list(Control::port);
    ASSERT_GT(ports->count(), 0);
    EXPECT_EQ(ports->currentIndex(), 0);
    click(Control::saveAndExit);
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    // Compared with the entry itself and not with the simulator's link, since other ports of the
    // machine may come first.
    EXPECT_EQ(PanelSettings::text(stored->wComPort), ports->itemText(0));
}

TEST_F(CSettingsDlgPortTest, PortsComeInNaturalOrderWithABusyOneIncluded) {
    // Started as 10 before 7, so the order of starting cannot pass for the natural one. Sorting by
    // characters would put "settings-sim10" before "settings-sim7"; natural order compares the
    // numbers, 7 before 10.
    SimulatorProcess second({"--link", "settings-sim10"});
    SimulatorProcess third({"--link", "settings-sim7"});
    SerialLine holder; // another program holds the third port
    // The port must stay open while the window fills its list, so that a port in use is shown to
    // be listed as well.
    ASSERT_EQ(holder.open(third.link().toStdString()), 0);
    openWindow();
    const QStringList entries = entriesOf(list(Control::port));
    const qsizetype first = entries.indexOf(sim.link()), busy = entries.indexOf(third.link()),
                    last = entries.indexOf(second.link());
    // indexOf() gives -1 for a missing entry. With the first at 0 or more and the others each
    // greater than the one before, all three are proven present.
    ASSERT_GE(first, 0);
    EXPECT_GT(busy, first);
    EXPECT_GT(last, busy);
    QStringList expected;
    // The expected list is built from a fresh scan, so real ports of the machine are counted too.
    // The network entry comes after all of them, which chooseLastPort() relies on.
    for (const PortEntry& port : PortScan::presentEntries())
        expected.append(QString::fromStdString(PortScan::label(port)));
    expected.append(PanelText::settingsNetworkPort);
    EXPECT_EQ(entries, expected);
}

TEST_F(CSettingsDlgPortTest, RefreshFindsAPortStartedMeanwhileAndKeepsTheSelection) {
    PanelSettings::setText(record.wComPort, sim.link());
    openWindow();
    // Started only after the window has filled its list, so it can appear there only through the
    // refresh.
    SimulatorProcess later({"--link", "settings-later"});
    QComboBox* ports = list(Control::port);
    EXPECT_FALSE(entriesOf(ports).contains(later.link()));
    QPushButton* refresh = nullptr;
    // This button is found by its caption. The check after the loop stops the test if no button
    // carries it.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Обновить"))
            refresh = button;
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    EXPECT_TRUE(entriesOf(ports).contains(later.link()));
    // The list is filled anew and positions may shift, so the selection has to be kept by name and
    // not by index.
    EXPECT_EQ(ports->currentText(), sim.link());
    EXPECT_EQ(dialog->working().port, sim.link());
}

} // namespace

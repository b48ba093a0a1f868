// "Подключиться" pressed by a user before a port is chosen, or with a port that is not on this computer: the
// boxes say which port is missing and where to choose one, and the window stays disconnected.
#include "MainWindowFixture.h"

#include "RealInput.h"
#include "SerialLine.h"
#include "resources/PanelStrings.h"
#include "session/LinkMessageBridge.h"

#include <QTest>

namespace {

class ConnectWithoutPortTest : public MainWindowTest {
protected:
    void SetUp() override { LinkMessageBridge::install(boxes); }
    void TearDown() override {
        MainWindowTest::TearDown();
        LinkMessageBridge::uninstall();
    }

    // The boxes the press raised: a box of the window's opening (the archive's) is none of them.
    std::vector<ScriptedMessageBoxes::Box> pressConnect() {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const std::size_t before = boxes.boxes.size();
        RealInput::click(*control<QPushButton>(MainWindowControl::connectButton));
        return {boxes.boxes.begin() + static_cast<std::ptrdiff_t>(before), boxes.boxes.end()};
    }
    void expectDisconnected() {
        EXPECT_EQ(text(MainWindowControl::connectButton), PanelText::connectButton);
        EXPECT_EQ(text(MainWindowControl::connectionState), PanelText::stateDisconnected);
        EXPECT_TRUE(control(MainWindowControl::settings)->isEnabled());
    }
};

// A fresh record holds no port: no box about an empty device name, only what to do.
TEST_F(ConnectWithoutPortTest, NoPortChosenSaysWhereToChooseOne) {
    ASSERT_TRUE(PanelSettings::text(PanelSettings::defaults().wComPort).isEmpty());
    openWindow();
    const auto shown = pressConnect();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(shown[0].text, QStringLiteral("COM порт не выбран.\r\nВыберите порт в окне \"Настройки\" (кнопка "
                                                  "\"Настройки\"), в списке \"COM порт:\", и нажмите \"Сохранить и выйти\"."));
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    expectDisconnected();
}

// A stored port that is not there: the link's own box first, as it always comes, then which port is missing
// and where to choose another. A port that is there but refuses the open gets the link's box alone.
TEST_F(ConnectWithoutPortTest, AMissingPortIsNamedAfterTheLinksBox) {
    const QString port = QStringLiteral("ttyUSB97");
    PanelSettings::setText(settings.wComPort, port);
    openWindow();
    const auto shown = pressConnect();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Ошибка COM"));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Невозможно открыть COM порт. ttyUSB97\r\nОшибка 2: ")))
        << shown[0].text.toStdString();
    EXPECT_EQ(shown[1].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(shown[1].text,
              QStringLiteral("COM порт ttyUSB97 не найден среди портов этого компьютера.\r\nВыберите порт в окне "
                             "\"Настройки\" (кнопка \"Настройки\"), в списке \"COM порт:\", и нажмите \"Сохранить и выйти\"."));
    EXPECT_EQ(shown[1].icon, QMessageBox::Warning);
    expectDisconnected();
}

TEST_F(ConnectWithoutPortTest, APresentPortThatIsHeldGetsTheLinksBoxAlone) {
    startRelay();
    SerialLine holder;
    ASSERT_EQ(holder.open(relay->link().toStdString()), 0);
    openWindow();
    const auto shown = pressConnect();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Ошибка COM"));
    expectDisconnected();
}

} // namespace

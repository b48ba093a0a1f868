#pragma once
// The main window against a running relay simulator: real widgets (offscreen), scripted boxes, a scripted
// save dialog for the journal, the archive in the temporary data folder.

#include "CCPL_VKP417Dlg.h"
#include "ControlName.h"
#include "EventWait.h"
#include "MainWindowControls.h"
#include "ScriptedDesktop.h"
#include "PanelFolders.h"
#include "ScriptedMessageBoxes.h"
#include "SimulatorProcess.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

class MainWindowTest : public testing::Test {
protected:
    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    ScriptedDesktop desktop;
    std::unique_ptr<SimulatorProcess> relay;
    std::unique_ptr<CCPL_VKP417Dlg> window;

    void startRelay(const QStringList& args = {}) {
        relay = std::make_unique<SimulatorProcess>(args);
        ASSERT_FALSE(relay->link().isEmpty());
        PanelSettings::setText(settings.wComPort, relay->link());
    }

    // The data folders exist as the start-up leaves them before the window opens.
    void openWindow() {
        EXPECT_TRUE(PanelFolders::create(PanelFolders::settingsFolder()));
        EXPECT_TRUE(PanelFolders::create(PanelFolders::archiveFolder()));
        window = std::make_unique<CCPL_VKP417Dlg>(settings, boxes, &desktop);
        window->show();
    }

    void TearDown() override { window.reset(); }

    std::string command(const std::string& line) { return relay->command(line); }

    template <typename Widget = QWidget> Widget* control(int id) const {
        return window->findChild<Widget*>(controlName(id));
    }
    QString text(int id) const {
        if (auto* label = control<QLabel>(id))
            return label->text();
        return control<QAbstractButton>(id)->text();
    }

    void press(int id) { control<QPushButton>(id)->click(); }

    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000) {
        return waitForEvents(condition, milliseconds);
    }

    bool connectAndWaitFor(int label, const QString& expected) {
        press(MainWindowControl::connect);
        return waitFor([&] { return text(label) == expected; });
    }
};

#pragma once
// The main window against a running relay simulator: real widgets (offscreen), scripted boxes, a scripted
// save dialog for the journal, the archive in the temporary data folder.

#include "CCPL_VKP417Dlg.h"
#include "ControlName.h"
#include "IReportDesktop.h"
#include "MainWindowControls.h"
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

class ScriptedDesktop : public IReportDesktop {
public:
    std::deque<std::optional<QString>> answers;
    std::vector<QString> opened;

    std::optional<QString> chooseReportFile(const QString&) override {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void openReport(const QString& path) override { opened.push_back(path); }
};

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

    void openWindow() {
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

    // Runs the GUI thread's events until the condition holds (or a generous time has passed).
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool connectAndWaitFor(int label, const QString& expected) {
        press(MainWindowControl::connect);
        return waitFor([&] { return text(label) == expected; });
    }
};

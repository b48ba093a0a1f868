#pragma once
// The main window against a running relay simulator: real widgets (offscreen), scripted boxes, a scripted
// save dialog for the journal, the archive in the temporary data folder.

#include "app/CCPL_VKP417Dlg.h"
#include "ControlName.h"
#include "EventWait.h"
#include "session/MainWindowControls.h"
#include "ScriptedDesktop.h"
#include "platform/PanelFolders.h"
#include "ScriptedMessageBoxes.h"
#include "SimulatorProcess.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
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

    // A left click in the middle of `widget`, as the window system hands it to the window.
    void clickOnWindow(const QWidget* widget) {
        QWindow* handle = window->windowHandle();
        const QPointF at = widget->mapTo(window.get(), widget->rect().center());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, at, handle->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(handle, &event);
        }
    }
    // A key as the window system hands it to the window, which gives it to its focus widget.
    void keyOnWindow(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            QCoreApplication::sendEvent(window->windowHandle(), &event);
        }
    }
    // Clicks into a line edit, selects all it holds and types `text` over it.
    void typeOnWindow(const QWidget* field, const QString& text) {
        clickOnWindow(field);
        keyOnWindow(Qt::Key_A, {}, Qt::ControlModifier);
        keyOnWindow(Qt::Key_Backspace);
        for (QChar c : text)
            keyOnWindow(0, QString(c));
    }

    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000) {
        return waitForEvents(condition, milliseconds);
    }

    bool connectAndWaitFor(int label, const QString& expected) {
        press(MainWindowControl::connectButton);
        return waitFor([&] { return text(label) == expected; });
    }
};

#pragma once
// A desktop of the test's own, as a user meets one: an X server (Xvfb) on a free display with a window manager
// (openbox) and, when asked, a notification area (trayer). Tests that need a window manager run our programs
// on it as processes and drive them through the X server: real pointer clicks and keys (xdotool), windows
// found and read with xdotool, xprop and xwininfo, screenshots with ImageMagick's import.
//
// Without one of those programs, or when the server or the window manager does not come up, ready() is false
// and why() says what is missing; the test then skips with that message (DESKTOP_OR_SKIP).

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#define DESKTOP_OR_SKIP(desktop)                                                                                   \
    do {                                                                                                           \
        if (!(desktop).ready())                                                                                    \
            GTEST_SKIP() << "no desktop with a window manager: " << (desktop).why().toStdString();                 \
    } while (false)

class DesktopSession {
public:
    using Window = quint64;

    explicit DesktopSession(QSize screen = {1600, 1000});
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool ready() const { return why_.isEmpty(); }
    const QString& why() const { return why_; }
    // ":N"
    const QString& display() const { return display_; }
    QSize screen() const { return screen_; }

    // The environment of a program on this desktop: `base` with DISPLAY, the X11 platform of Qt, no Wayland
    // and no session bus, and QT_SCALE_FACTOR when `scale` is not 1.
    QProcessEnvironment environment(double scale = 1.0,
                                    QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

    // Starts the notification area (trayer, at the top right); false when it did not come up.
    bool startTray();
    void stopTray();
    std::optional<qint64> trayProcess() const;

    // What a tool run on this display wrote to standard output; empty when it failed or took over 10 s.
    QString tool(const QString& program, const QStringList& arguments) const;

    // The mapped top-level windows of process `pid` whose title is `title` (all of them when empty), as the
    // window manager lists them (from bottom to top), waited for up to `milliseconds`.
    std::vector<Window> windowsOf(qint64 pid, const QString& title = {}, int milliseconds = 0) const;
    std::optional<Window> waitForWindow(qint64 pid, const QString& title, int milliseconds = 10000) const;
    // Every window the window manager manages, from the bottom of the stack to its top.
    std::vector<Window> stacking() const;
    QString title(Window window) const;
    // The atoms of _NET_WM_STATE, such as "_NET_WM_STATE_ABOVE".
    QStringList netWmState(Window window) const;
    std::optional<Window> transientFor(Window window) const;
    // Whether `window` is mapped and viewable.
    bool viewable(Window window) const;
    // The window's inside (without the frame) in root coordinates.
    QRect geometry(Window window) const;
    // Every window below `window` in the window tree, with their titles (xwininfo -tree).
    QString tree(Window window) const;

    // A left click at `at`, in pixels of `window`'s inside, with the pointer moved there first.
    void click(Window window, QPoint at) const;
    // A key (an X key name such as "Return", "Escape", "space") to the window that has the keyboard focus.
    void key(const QString& name) const;
    // The window with the keyboard focus.
    std::optional<Window> focused() const;

    // The whole screen as a PNG picture.
    bool screenshot(const QString& path) const;

    // Waits until the condition holds (polling every 50 ms), or `milliseconds` have passed: false then.
    static bool eventually(const std::function<bool()>& condition, int milliseconds = 10000);

private:
    bool start();
    std::unique_ptr<QProcess> launch(const QString& program, const QStringList& arguments) const;

    QSize screen_;
    QString why_;
    QString display_;
    QString displayFile_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> tray_;
};

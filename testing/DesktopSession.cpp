/*
 * Runs a private X display with a window manager and, on request, a system tray, so that desktop
 * behaviour of a program can be tested without touching the user's screen. The constructor starts
 * Xvfb, learns its display number from a file and then starts openbox on it; if a step fails, the
 * reason is kept and what was started is ended. Questions about windows, and mouse and key input,
 * go through command line tools run by tool(), whose text output is parsed here. Since X clients
 * act in their own time, eventually() polls wherever a result may take a while.
 */
#include "DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

// Longest wait for one tool, in milliseconds, and again for its end after a kill, so a hanging
// tool cannot block a test for good.
constexpr int kToolMs = 10000;

// Asks the process to quit, kills it if it is still there after 3 s, and leaves the pointer null.
// A null pointer is accepted, so the cleanup paths need not know how far the start got.
void end(std::unique_ptr<QProcess>& process) {
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    process.reset();
}

// The text between the first and the last quote of a line of xprop.
QString quoted(const QString& line) {
    // Searching from both ends keeps quotes inside a title: the text runs from the outermost quote
    // to its counterpart. With fewer than two quotes the result is empty.
    const qsizetype first = line.indexOf('"');
    const qsizetype last = line.lastIndexOf('"');
    return first >= 0 && last > first ? line.mid(first + 1, last - first - 1) : QString();
}

// Collects the hexadecimal numbers of a text in the order they stand, so "0x1400003, 0x1600007"
// gives two ids. Callers rely on that order for the stacking of windows. Text without such a
// number gives an empty list.
std::vector<DesktopSession::Window> windowIds(const QString& text) {
    std::vector<DesktopSession::Window> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto match = hex.globalMatch(text); match.hasNext();)
        ids.push_back(match.next().captured().toULongLong(nullptr, 16));
    return ids;
}

// The form in which xprop and xwininfo take a window after -id.
QString id(DesktopSession::Window window) { return QStringLiteral("0x%1").arg(window, 0, 16); }

// For a program built with AddressSanitizer: on X11, Qt's platform theme asks libdbus for a session bus
// (there is none here), and libdbus keeps a buffer of that attempt to the end, which LeakSanitizer would
// report as the program's leak and turn into exit status 1.
QString leakSuppressions() {
    // Written once per process, at the first call. The user id in the name keeps users from
    // colliding over one file in the shared temporary directory; programs of the same user write
    // the same content.
    static const QString path = [] {
        const QString file = QDir::tempPath() + QStringLiteral("/vkp417-desktop-lsan-%1.supp").arg(::getuid());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write("leak:libdbus-1.so\n");
        return file;
    }();
    return path;
}

} // namespace

// A failed start does not throw: it leaves the reason in why_ and no process running.
DesktopSession::DesktopSession(QSize screen) : screen_(screen) {
    if (!start()) {
        end(windowManager_);
        end(server_);
    }
}

// Clients go before the server: the tray and the window manager would otherwise lose their display
// while still running.
DesktopSession::~DesktopSession() {
    stopTray();
    end(windowManager_);
    end(server_);
    if (!displayFile_.isEmpty())
        QFile::remove(displayFile_);
}

// Checks the tools, starts the server, waits for its display number, then starts the window
// manager and waits until it has taken over. Each failure sets why_ before returning false; the
// constructor does the cleaning up.
bool DesktopSession::start() {
    for (const char* program : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"})
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            why_ = QStringLiteral("%1 is not installed (scripts/setup.sh installs it)").arg(program);
            return false;
        }
    // The server picks a free display itself and writes its number (-displayfd), so test programs started
    // side by side never meet on one display.
    displayFile_ = QDir::tempPath() + QStringLiteral("/vkp417-display-%1-%2").arg(::getpid()).arg(quintptr(this));
    // A file left by an earlier process with the same id would otherwise be read as this server's
    // number.
    QFile::remove(displayFile_);
    server_ = std::make_unique<QProcess>();
    server_->setStandardOutputFile(QProcess::nullDevice());
    server_->setStandardErrorFile(QProcess::nullDevice());
    const QString size = QStringLiteral("%1x%2x24").arg(screen_.width()).arg(screen_.height());
    // The shell is there just to open descriptor 3 on the file. exec puts Xvfb in the shell's
    // place, so ending server_ reaches Xvfb itself. The path is passed as $0 instead of being
    // pasted into the script, so spaces or quotes in it do no harm.
    server_->start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                          QStringLiteral("exec Xvfb -displayfd 3 -screen 0 %1 -nolisten tcp 3>\"$0\"").arg(size),
                                          displayFile_});
    // Proves just that the shell started; whether Xvfb runs shows in the display file.
    if (!server_->waitForStarted(5000)) {
        why_ = QStringLiteral("Xvfb did not start");
        return false;
    }
    const bool numbered = eventually([&] {
        QFile file(displayFile_);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = file.readAll();
        // The shell creates the file before Xvfb writes to it, so it may be empty or half written.
        // The newline marks the number as complete; without this check "1" could be taken from a
        // "12" on its way.
        if (!text.endsWith('\n'))
            return false;
        display_ = ':' + QString::fromLatin1(text.trimmed());
        return true;
    });
    if (!numbered) {
        why_ = QStringLiteral("Xvfb did not open a display");
        return false;
    }
    // Must come after display_ is set, because launch() takes DISPLAY from environment().
    windowManager_ = launch(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    const bool managed = eventually([&] {
        // A window manager sets this property on the root window once it is in charge. Until then
        // xprop prints no "window id", and windows opened that early would not be managed.
        return tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains(QStringLiteral("window id"));
    });
    if (!managed) {
        why_ = QStringLiteral("openbox did not start on ") + display_;
        return false;
    }
    return true;
}

// Hands back the process even if it did not start. Callers therefore check for an effect, such as
// a property, a window or a process id above 0.
std::unique_ptr<QProcess> DesktopSession::launch(const QString& program, const QStringList& arguments) const {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    process->waitForStarted(5000);
    return process;
}

// Turns base into the environment of a program on this display. Variables that could lead it to
// another display or session bus, or scale it differently, are removed, so the outcome does not
// depend on the desktop the tests run from. A scale of 1.0 leaves QT_SCALE_FACTOR unset.
QProcessEnvironment DesktopSession::environment(double scale, QProcessEnvironment base) const {
    base.insert(QStringLiteral("DISPLAY"), display_);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* variable : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_SCALE_FACTOR",
                                 "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "XAUTHORITY"})
        base.remove(QString::fromLatin1(variable));
    if (scale != 1.0)
        base.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    const QString leaks = base.value(QStringLiteral("LSAN_OPTIONS"));
    // Options already given are kept and ours appended after a colon, the separator of sanitizer
    // options.
    base.insert(QStringLiteral("LSAN_OPTIONS"),
                (leaks.isEmpty() ? QString() : leaks + ':') + QStringLiteral("print_suppressions=0:suppressions=") +
                    leakSuppressions());
    return base;
}

// The tray is optional: without trayer this returns false, while a missing tool in start() fails
// the whole session. A tray already running is ended first, so there is one at most.
bool DesktopSession::startTray() {
    if (!ready() || QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
        return false;
    stopTray();
    tray_ = launch(QStringLiteral("trayer"),
                   {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24", "--SetDockType",
                    "true", "--expand", "false", "--transparent", "false"});
    const qint64 pid = tray_->processId();
    // A process that did not start has id 0. A running one is not enough either: an icon can dock
    // once the tray's window is visible.
    return pid > 0 && eventually([&] {
        const QString found =
            tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--pid"), QString::number(pid)});
        return !found.trimmed().isEmpty();
    });
}

void DesktopSession::stopTray() { end(tray_); }

// Asks for the state as well as the pointer, since trayer may have ended by itself while tray_
// still holds it.
std::optional<qint64> DesktopSession::trayProcess() const {
    if (!tray_ || tray_->state() != QProcess::Running)
        return std::nullopt;
    return tray_->processId();
}

// Runs a tool to its end and returns what it printed. A timeout, a crash or a nonzero exit status
// gives an empty string, which the parsers here read as "not found"; callers cannot tell a failed
// tool from an empty answer.
QString DesktopSession::tool(const QString& program, const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = this->environment();
    // Fixes the language of the messages that are searched for below and makes the tools print
    // titles as UTF-8, which is how the output is decoded.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(kToolMs)) {
        process.kill();
        process.waitForFinished(kToolMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Managed windows from the bottom to the top. The ids stand after the '#' in xprop's line; if the
// property is missing there is no '#', and the list is empty.
std::vector<DesktopSession::Window> DesktopSession::stacking() const {
    const QString list = tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    return windowIds(list.section('#', 1));
}

// Waits until the process has at least one visible window that matches, then returns the matches
// in stacking order. It stops at the first round that finds something, so a second window that
// opens a little later may be absent. An empty title matches any window.
std::vector<DesktopSession::Window> DesktopSession::windowsOf(qint64 pid, const QString& title, int milliseconds) const {
    std::vector<Window> found;
    eventually(
        [&] {
            // The condition runs again and again, so matches of an earlier round must go.
            found.clear();
            for (Window window : stacking()) {
                const QString owner =
                    tool(QStringLiteral("xprop"), {QStringLiteral("-notype"), QStringLiteral("-id"), id(window),
                                                   QStringLiteral("_NET_WM_PID")});
                // xprop prints "_NET_WM_PID = 1234". A window without the property gives no '=',
                // hence an empty text that equals no process id.
                if (owner.section('=', 1).trimmed() != QString::number(pid))
                    continue;
                // Each test starts another tool, so the title is not queried when none is asked
                // for, and visibility is checked last.
                if ((title.isEmpty() || this->title(window) == title) && viewable(window))
                    found.push_back(window);
            }
            return !found.empty();
        },
        milliseconds);
    return found;
}

std::optional<DesktopSession::Window> DesktopSession::waitForWindow(qint64 pid, const QString& title,
                                                                   int milliseconds) const {
    const std::vector<Window> found = windowsOf(pid, title, milliseconds);
    if (found.empty())
        return std::nullopt;
    // The topmost match, as the list runs from bottom to top.
    return found.back();
}

QString DesktopSession::title(Window window) const {
    return quoted(tool(QStringLiteral("xprop"),
                       {QStringLiteral("-notype"), QStringLiteral("-id"), id(window), QStringLiteral("_NET_WM_NAME")}));
}

// The state atoms as plain names, cut from a line such as "_NET_WM_STATE = A, B". No state, a
// missing property and a window already gone all give an empty list.
QStringList DesktopSession::netWmState(Window window) const {
    const QString line =
        tool(QStringLiteral("xprop"), {QStringLiteral("-notype"), QStringLiteral("-id"), id(window), QStringLiteral("_NET_WM_STATE")});
    QStringList atoms;
    for (const QString& atom : line.section('=', 1).split(',', Qt::SkipEmptyParts))
        atoms << atom.trimmed();
    return atoms;
}

// The window this one belongs to, such as the parent of a dialog. nullopt covers both a window
// without the hint and one that could not be queried.
std::optional<DesktopSession::Window> DesktopSession::transientFor(Window window) const {
    const QString line = tool(QStringLiteral("xprop"),
                              {QStringLiteral("-notype"), QStringLiteral("-id"), id(window), QStringLiteral("WM_TRANSIENT_FOR")});
    const std::vector<Window> ids = windowIds(line.section('#', 1));
    if (ids.empty())
        return std::nullopt;
    return ids.front();
}

// Stricter than being mapped: X calls a window viewable when its ancestors are mapped too. A
// window that has gone makes the tool fail and counts as not viewable.
bool DesktopSession::viewable(Window window) const {
    return tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id(window)}).contains(QStringLiteral("IsViewable"));
}

QRect DesktopSession::geometry(Window window) const {
    const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id(window)});
    // Finds a label and takes the first number after it; the sign is allowed because a window may
    // reach beyond the left or top edge. A missing label counts as 0, so a failed query gives an
    // empty rectangle.
    const auto value = [&](const char* name) {
        static const QRegularExpression number(QStringLiteral("(-?\\d+)"));
        const qsizetype at = info.indexOf(QLatin1String(name));
        return at < 0 ? 0 : number.match(info, at + qsizetype(qstrlen(name))).captured(1).toInt();
    };
    return {value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:")};
}

QString DesktopSession::tree(Window window) const {
    return tool(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), id(window)});
}

// The point is relative to the window's upper left corner, and the position is read afresh for the
// click. The pointer really moves, so the click goes to whatever lies on top at that spot; --sync
// holds it back until the move is done.
void DesktopSession::click(Window window, QPoint at) const {
    const QPoint point = geometry(window).topLeft() + at;
    tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
                                     QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Goes to the window that has the focus, so the caller has to see to the focus first. Modifiers
// held down are released for the key press.
void DesktopSession::key(const QString& name) const {
    tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), name});
}

std::optional<DesktopSession::Window> DesktopSession::focused() const {
    bool ok = false;
    // xdotool prints this id in decimal, unlike the hexadecimal ids of xprop. An empty answer
    // fails the conversion and becomes nullopt.
    const Window window = tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed().toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return window;
}

// Needs the import tool, which start() does not demand, so a missing one gives false and leaves
// the session usable.
bool DesktopSession::screenshot(const QString& path) const {
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        return false;
    tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return QFile::exists(path);
}

// Tests first and sleeps afterwards, so a condition that already holds costs no delay and a limit
// of 0 still gets one check. The time is looked at between checks, so a slow condition can overrun
// it. The calling thread is blocked meanwhile: no Qt events are handled in it, and what is waited
// for must happen elsewhere.
bool DesktopSession::eventually(const std::function<bool()>& condition, int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

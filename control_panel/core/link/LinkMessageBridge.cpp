#include "LinkMessageBridge.h"

#include "GuiTaskQueue.h"
#include "IMessageBoxes.h"
#include "VKP417DLL.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

std::atomic<IMessageBoxes*> installedBoxes{nullptr};
std::atomic<int> quietCalls{0};
// Made by the first install(), on the GUI thread, and kept for the rest of the run.
std::atomic<GuiTaskQueue*> guiTasks{nullptr};

// Workers waiting for their boxes: released when a box closes or the GUI thread needs the link.
struct WorkerGate {
    std::mutex mutex; // guards guiUses and every box's closed flag
    std::condition_variable changed;
    int guiUses = 0;
};

WorkerGate& gate() {
    static WorkerGate instance;
    return instance;
}

QString fromLink(const char16_t* text) { return text == nullptr ? QString() : QString::fromUtf16(text); }

bool onGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void showBox(const QString& caption, const QString& text) {
    if (IMessageBoxes* boxes = installedBoxes)
        boxes->tell(caption, text, QMessageBox::Critical);
}

void showFromWorker(const QString& caption, const QString& text) {
    auto closed = std::make_shared<bool>(false);
    guiTasks.load()->post([caption, text, closed] {
        showBox(caption, text);
        const std::lock_guard lock(gate().mutex);
        *closed = true;
        gate().changed.notify_all();
    });
    std::unique_lock lock(gate().mutex);
    gate().changed.wait(lock, [&closed] { return *closed || gate().guiUses > 0; });
}

} // namespace

void LinkMessageBridge::install(IMessageBoxes& boxes) {
    if (guiTasks.load() == nullptr)
        guiTasks = new GuiTaskQueue;
    installedBoxes = &boxes;
    dll_SetMessageHook(&LinkMessageBridge::deliver);
}

void LinkMessageBridge::uninstall() {
    dll_SetMessageHook(nullptr);
    installedBoxes = nullptr;
}

void LinkMessageBridge::deliver(const char16_t* caption, const char16_t* text) {
    if (quietCalls > 0)
        return;
    const QString boxCaption = fromLink(caption);
    const QString boxText = fromLink(text);
    if (installedBoxes == nullptr || QCoreApplication::instance() == nullptr) {
        std::fprintf(stderr, "%s\n%s\n", boxCaption.toLocal8Bit().constData(), boxText.toLocal8Bit().constData());
        return;
    }
    if (onGuiThread())
        showBox(boxCaption, boxText);
    else
        showFromWorker(boxCaption, boxText);
}

LinkMessageBridge::QuietBoxes::QuietBoxes() { ++quietCalls; }

LinkMessageBridge::QuietBoxes::~QuietBoxes() { --quietCalls; }

LinkMessageBridge::GuiLinkUse::GuiLinkUse() : onGuiThread_(onGuiThread()) {
    if (!onGuiThread_)
        return;
    const std::lock_guard lock(gate().mutex);
    ++gate().guiUses;
    gate().changed.notify_all();
}

LinkMessageBridge::GuiLinkUse::~GuiLinkUse() {
    if (!onGuiThread_)
        return;
    const std::lock_guard lock(gate().mutex);
    --gate().guiUses;
}

/*
 * Shows the link library's messages on the GUI thread, whichever thread reports them. deliver() is
 * the hook: it drops the message while LinkBoxGate is quiet, shows it directly on the GUI thread,
 * and otherwise posts it through guiTasks and waits at the gate.
 */
#include "LinkMessageBridge.h"

#include "GuiTaskQueue.h"
#include "IMessageBoxes.h"
#include "VKP417DLL.h"
#include "live/LinkBoxGate.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <memory>

namespace {

std::atomic<IMessageBoxes*> installedBoxes{nullptr};
// Made by the first install(), on the GUI thread, and kept for the rest of the run.
std::atomic<GuiTaskQueue*> guiTasks{nullptr};

QString fromLink(const char16_t* text) { return text == nullptr ? QString() : QString::fromUtf16(text); }

void showBox(const QString& caption, const QString& text) {
    // Read when the box is due, not when it was posted, so a box still queued after uninstall() is
    // skipped.
    if (IMessageBoxes* boxes = installedBoxes)
        boxes->tell(caption, text, QMessageBox::Critical);
}

void showFromWorker(const QString& caption, const QString& text) {
    // Shared ownership lets the worker stop waiting before the box has closed: the posted task can
    // still mark the flag afterwards.
    auto closed = std::make_shared<bool>(false);
    guiTasks.load()->post([caption, text, closed] {
        showBox(caption, text);
        LinkBoxGate::boxClosed(closed);
    });
    LinkBoxGate::waitForBox(closed);
}

} // namespace

void LinkMessageBridge::install(IMessageBoxes& boxes) {
    if (guiTasks.load() == nullptr)
        guiTasks = new GuiTaskQueue;
    // The queue and the boxes are in place before the hook is set, because a message may arrive
    // from then on.
    installedBoxes = &boxes;
    dll_SetMessageHook(&LinkMessageBridge::deliver);
}

void LinkMessageBridge::uninstall() {
    dll_SetMessageHook(nullptr);
    installedBoxes = nullptr;
}

void LinkMessageBridge::deliver(const char16_t* caption, const char16_t* text) {
    if (LinkBoxGate::quiet())
        return;
    const QString boxCaption = fromLink(caption);
    const QString boxText = fromLink(text);
    if (installedBoxes == nullptr || QCoreApplication::instance() == nullptr) {
        std::fprintf(stderr, "%s\n%s\n", boxCaption.toLocal8Bit().constData(), boxText.toLocal8Bit().constData());
        return;
    }
    if (LinkBoxGate::onGuiThread())
        showBox(boxCaption, boxText);
    else
        showFromWorker(boxCaption, boxText);
}

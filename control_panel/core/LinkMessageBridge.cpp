/*
 * Carries messages from the link library to the message boxes on the application's thread.
 * install() registers deliver() as the library's hook; deliver() shows the box or, without boxes
 * or an application object, writes the message to stderr.
 */
#include "LinkMessageBridge.h"

#include "IMessageBoxes.h"
#include "VKP417DLL.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>

namespace {

std::atomic<IMessageBoxes*> installedBoxes{nullptr};

QString fromLink(const char16_t* text) { return text == nullptr ? QString() : QString::fromUtf16(text); }

} // namespace

void LinkMessageBridge::install(IMessageBoxes& boxes) {
    installedBoxes = &boxes;
    dll_SetMessageHook(&LinkMessageBridge::deliver);
}

void LinkMessageBridge::uninstall() {
    dll_SetMessageHook(nullptr);
    installedBoxes = nullptr;
}

void LinkMessageBridge::deliver(const char16_t* caption, const char16_t* text) {
    const QString boxCaption = fromLink(caption);
    const QString boxText = fromLink(text);
    IMessageBoxes* boxes = installedBoxes;
    QCoreApplication* app = QCoreApplication::instance();
    if (boxes == nullptr || app == nullptr) {
        std::fprintf(stderr, "%s\n%s\n", boxCaption.toLocal8Bit().constData(), boxText.toLocal8Bit().constData());
        return;
    }
    // The strings can be captured by reference because both paths return only after show has
    // finished. A blocking queued call to the current thread would deadlock, hence the direct
    // call.
    const auto show = [boxes, &boxCaption, &boxText] { boxes->tell(boxCaption, boxText, QMessageBox::Critical); };
    if (QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

/*
 * Puts its own handler in place of Qt's message handler: a fatal message ends the program with the
 * prepared line, others are queued until release replays them in order. The state is shared by the
 * whole program, so only one guard may be alive at a time.
 */
#include "DisplayGuard.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// A message handler is a plain function, so the one guard's state lives here.
QtMessageHandler previousHandler = nullptr;
QByteArray failureLine;
std::vector<HeldMessage> held;

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(failureLine.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The category is copied, as the context's pointer need not outlive this call.
    held.push_back({type, context.category, text});
}

} // namespace

DisplayGuard::DisplayGuard(QString line) {
    failureLine = (line + QLatin1Char('\n')).toLocal8Bit();
    previousHandler = qInstallMessageHandler(holdOrFail);
}

DisplayGuard::~DisplayGuard() {
    release();
}

void DisplayGuard::release() {
    if (!active_)
        return;
    active_ = false;
    // Restored before the replay, or the messages would land in the very list being walked.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}

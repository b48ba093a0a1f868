/*
 * Carries a signal out of its handler into the Qt event loop: the handler writes a byte into a
 * pipe, the notifier wakes on the read end, and readPipe() drains it and emits arrived(). The pipe
 * is at file level because a signal handler is given no object. It has to exist before the
 * handlers are installed and may be closed only after the former ones are back.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read end and write end; the handler only ever writes one byte, which is async-signal-safe.
int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    // write() may change errno under the code that the signal interrupted, so it is put back.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals end the program at once, as without this object
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    struct sigaction handling {};
    handling.sa_handler = onTerminationSignal;
    sigemptyset(&handling.sa_mask);
    handling.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &handling, &before_[i]);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &before_[i], nullptr);
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::readPipe() {
    char bytes[16];
    // The read end does not block, so the loop ends once the pipe is empty; signals that came
    // close together give one arrived().
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // Set before the signal goes out, so that a slot asking received() already gets true.
    received_ = true;
    emit arrived();
}

/*
 * Blocks the three signals, then turns each one read from the descriptor into an arrived()
 * emission from the Qt event loop.
 */
#include "ShutdownSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {
sigset_t shutdownSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}
} // namespace

ShutdownSignals::ShutdownSignals() {
    const sigset_t set = shutdownSet();
    // Threads inherit the mask of the thread that creates them, hence the need to block first.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::read);
}

ShutdownSignals::~ShutdownSignals() {
    // The notifier goes before the descriptor it watches is closed.
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
    const sigset_t set = shutdownSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void ShutdownSignals::read() {
    signalfd_siginfo info{};
    // Reads until nothing is pending; the descriptor is non-blocking, so the last read fails
    // instead of stalling the loop.
    while (::read(fd_, &info, sizeof info) == sizeof info)
        emit arrived(static_cast<int>(info.ssi_signo));
}

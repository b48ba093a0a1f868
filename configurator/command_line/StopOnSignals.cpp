/*
 * Turns termination signals into a single call of stop_, made on the watcher thread and so beside
 * whatever the main thread is doing. The destructor wakes that thread through endFd_ and joins it.
 */
#include "command_line/StopOnSignals.h"

#include <csignal>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

StopOnSignals::StopOnSignals(std::function<void()> stop) : stop_(std::move(stop)) {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    // Blocked before the watcher starts, which inherits the mask; an unblocked signal would take
    // its default action and end the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signalFd_ = ::signalfd(-1, &signals, SFD_CLOEXEC);
    endFd_ = ::eventfd(0, EFD_CLOEXEC);
    watcher_ = std::thread([this] { watch(); });
}

StopOnSignals::~StopOnSignals() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(endFd_, &one, sizeof one); // an eventfd takes it
    // The watcher must be gone before the descriptors it polls are closed.
    watcher_.join();
    ::close(endFd_);
    ::close(signalFd_);
}

void StopOnSignals::watch() {
    bool stopped = false;
    for (;;) {
        pollfd fds[2] = {{signalFd_, POLLIN, 0}, {endFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0)
            return;
        signalfd_siginfo info {};
        // Later signals are still read, or the descriptor would stay readable and poll() would
        // return at once each time.
        if (::read(signalFd_, &info, sizeof info) == sizeof info && !stopped) {
            stopped = true;
            stop_();
        }
    }
}

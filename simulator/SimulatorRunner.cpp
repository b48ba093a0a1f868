#include "SimulatorRunner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t exitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

constexpr std::chrono::nanoseconds kModelStep = std::chrono::milliseconds(100);
constexpr std::chrono::milliseconds kLastLinesTime{1000};

// Polled only while lines wait: a descriptor without a reader would report an error at every poll.
pollfd waiting(const LineOutput& output) { return {output.pending() ? output.fd() : -1, POLLOUT, 0}; }

} // namespace

void SimulatorRunner::holdExitSignals() {
    sigset_t set = exitSignals();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
    std::signal(SIGPIPE, SIG_IGN); // a closed standard output must not end the relay
}

std::uint32_t SimulatorRunner::pacingSpeed() const {
    if (!lineSpeed_)
        return 0;
    return *lineSpeed_ != 0 ? *lineSpeed_ : pty_.lineSpeed();
}

// To the nanosecond: paced characters fall due a fraction of a millisecond apart.
timespec SimulatorRunner::pollTimeout() const {
    std::chrono::nanoseconds timeout = kModelStep;
    if (auto next = simulator_.nextEvent())
        timeout = std::clamp<std::chrono::nanoseconds>(*next - Simulator::Clock::now(), {}, timeout);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((timeout - seconds).count())};
}

void SimulatorRunner::writeDue() {
    Simulator::Bytes due = simulator_.takeDue(Simulator::Clock::now());
    // A client that does not read makes the queue fill; what does not fit is lost like on a real line.
    if (!due.empty())
        (void)!::write(pty_.masterFd(), due.data(), due.size());
}

void SimulatorRunner::writeLog() {
    for (const std::string& line : simulator_.takeLog())
        log_.write(line);
}

void SimulatorRunner::readLine() {
    std::uint8_t buffer[512];
    for (;;) {
        ssize_t n = ::read(pty_.masterFd(), buffer, sizeof buffer);
        if (n <= 0)
            return;
        pty_.discardUnread(); // the client has moved on to a new request: older reply bytes are stale
        simulator_.receive(buffer, static_cast<std::size_t>(n), Simulator::Clock::now(), pacingSpeed(),
                           pty_.lineSpeed());
    }
}

void SimulatorRunner::readInput() {
    char buffer[1024];
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        if (n == 0 || (errno != EINTR && errno != EAGAIN))
            inputOpen_ = false;
        return;
    }
    input_.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = input_.find('\n')) != std::string::npos && !simulator_.quitRequested();) {
        std::string line = input_.substr(0, end);
        input_.erase(0, end + 1);
        std::string answer = simulator_.execute(line);
        if (!answer.empty())
            answers_.write(answer);
    }
    if (input_.size() > 4096)
        input_.clear(); // no command is that long
}

int SimulatorRunner::run() {
    sigset_t set = exitSignals();
    int signals = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals < 0) {
        std::perror("signalfd");
        return 1;
    }
    answers_.write(pty_.linkPath());
    while (!simulator_.quitRequested()) {
        auto now = Simulator::Clock::now();
        simulator_.advance(now);
        simulator_.serve(now, pacingSpeed());
        writeDue();
        writeLog();
        pollfd fds[5] = {{signals, POLLIN, 0},
                         {pty_.masterFd(), POLLIN, 0},
                         {inputOpen_ ? STDIN_FILENO : -1, POLLIN, 0},
                         waiting(answers_),
                         &log_ != &answers_ ? waiting(log_) : pollfd{-1, 0, 0}};
        const timespec timeout = pollTimeout();
        if (::ppoll(fds, 5, &timeout, nullptr) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN)
            break;
        if (fds[1].revents & POLLIN)
            readLine();
        if (fds[2].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
            readInput();
        answers_.flush();
        log_.flush();
    }
    writeLog();
    answers_.drain(kLastLinesTime);
    log_.drain(kLastLinesTime);
    ::close(signals);
    pty_.removeLink();
    return 0;
}

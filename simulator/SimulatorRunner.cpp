#include "SimulatorRunner.h"

#include "LineTiming.h"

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
    std::optional<Simulator::Clock::time_point> next = simulator_.nextEvent();
    for (const TcpEndpoint* gateway : gateways_)
        if (auto expiry = gateway->nextEvent(); expiry && (!next || *expiry < *next))
            next = expiry;
    if (auto echo = echo_.nextArrival(); echo && (!next || *echo < *next))
        next = echo;
    if (next)
        timeout = std::clamp<std::chrono::nanoseconds>(*next - Simulator::Clock::now(), {}, timeout);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((timeout - seconds).count())};
}

void SimulatorRunner::writeEcho(Simulator::Clock::time_point now) {
    if (Simulator::Bytes echo = echo_.takeArrived(now); !echo.empty())
        (void)!::write(pty_.masterFd(), echo.data(), echo.size());
}

void SimulatorRunner::writeDue() {
    const auto now = Simulator::Clock::now();
    writeEcho(now); // the echo of a request is on the line before any reply to it
    Simulator::Bytes due = simulator_.takeDue(now);
    if (due.empty())
        return;
    if (replyTo_)
        replyTo_->deliver(due, simulator_, now);
    else // a client that does not read makes the queue fill; what does not fit is lost like on a real line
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
        const auto now = Simulator::Clock::now();
        if (newRequest(now))
            pty_.discardUnread(); // the client has moved on to a new request: older reply bytes are stale
        lastRead_ = now;
        replyTo_ = nullptr;
        if (echoing_) {
            echo_.push(buffer, static_cast<std::size_t>(n), now, pacingSpeed());
            writeEcho(now);
        }
        simulator_.receive(buffer, static_cast<std::size_t>(n), now, pacingSpeed(), pty_.lineSpeed());
    }
}

// Bytes that follow the client's last ones closely continue its request; through an echoing adapter the
// echo of their start is still for the client to read.
bool SimulatorRunner::newRequest(Simulator::Clock::time_point now) const {
    return !echoing_ || (!echo_.nextArrival() && now - lastRead_ >= frameGap(pacingSpeed()));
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
            answers_.writeAnswer(answer);
    }
    if (input_.size() > 4096)
        input_.clear(); // no command is that long
}

// `fds` holds the descriptors of every gateway, in order.
void SimulatorRunner::serveGateways(std::span<const pollfd> fds) {
    const auto now = Simulator::Clock::now();
    for (TcpEndpoint* gateway : gateways_) {
        std::vector<pollfd> own;
        gateway->addPollFds(own);
        if (gateway->handle(fds.first(own.size()), simulator_, now))
            replyTo_ = gateway;
        if (gateway->expire(simulator_, now))
            replyTo_ = gateway;
        fds = fds.subspan(own.size());
    }
}

int SimulatorRunner::run() {
    sigset_t set = exitSignals();
    int signals = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals < 0) {
        std::perror("signalfd");
        return 1;
    }
    answers_.writeAnswer(pty_.linkPath());
    for (const TcpEndpoint* gateway : gateways_)
        answers_.writeAnswer(gateway->portName());
    while (!simulator_.quitRequested()) {
        auto now = Simulator::Clock::now();
        simulator_.advance(now);
        simulator_.serve(now, pacingSpeed());
        writeDue();
        writeLog();
        std::vector<pollfd> fds = {{signals, POLLIN, 0},
                                   {pty_.masterFd(), POLLIN, 0},
                                   {inputOpen_ ? STDIN_FILENO : -1, POLLIN, 0},
                                   waiting(answers_),
                                   &log_ != &answers_ ? waiting(log_) : pollfd{-1, 0, 0}};
        for (const TcpEndpoint* gateway : gateways_)
            gateway->addPollFds(fds);
        const timespec timeout = pollTimeout();
        if (::ppoll(fds.data(), fds.size(), &timeout, nullptr) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN)
            break;
        if (fds[1].revents & POLLIN)
            readLine();
        if (fds[2].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
            readInput();
        serveGateways(std::span(fds).subspan(5));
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

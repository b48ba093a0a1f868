#pragma once

#include "CommandLanguage.h"
#include "PacedInput.h"
#include "RegisterFaults.h"
#include "RelayModel.h"
#include "ReplyFaults.h"
#include "RequestLog.h"
#include "RtuFrameHandler.h"
#include "RtuFramer.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The relay on its line, without the line itself: bytes from the master in (paced as the line would
// deliver them), paced reply bytes out,
// the relay model kept running with the clock, and the command language applied to it. The relay is
// half-duplex: a request that arrives while its reply is still to go out or on the line is missed.
class Simulator {
public:
    using Clock = std::chrono::steady_clock;
    using Bytes = std::vector<std::uint8_t>;

    Simulator(std::unique_ptr<RelayModel> model, std::uint8_t address, bool liftMotor, Clock::time_point now);

    // Bytes read from the master at `now`; `lineSpeed` (bit/s, 0 = no pacing) paces their arrival.
    void receive(const std::uint8_t* data, std::size_t length, Clock::time_point now, std::uint32_t lineSpeed = 0);
    // Answers the frames that are complete at `now`; `lineSpeed` (bit/s, 0 = no pacing) paces the replies.
    void serve(Clock::time_point now, std::uint32_t lineSpeed = 0);
    // Reply bytes due by `now`.
    Bytes takeDue(Clock::time_point now);
    // Runs the relay up to `now`.
    void advance(Clock::time_point now);
    // The earliest moment something is to be done: the request on its way having arrived, a frame going
    // stale or reply bytes falling due.
    std::optional<Clock::time_point> nextEvent() const;

    // One line of the command language; the answer to print.
    std::string execute(std::string_view line);
    bool quitRequested() const { return quit_; }

    // The request log: one line a frame received while logging is on (RequestLog), taken once.
    void setLogging(bool on) { logging_ = on; }
    std::vector<std::string> takeLog();

    RelayModel& model() { return *model_; }
    // The slave address it answers now (the command slave changes it).
    std::uint8_t address() const { return handler_.address(); }

private:
    struct Pending {
        Clock::time_point due;
        Bytes bytes;
    };

    std::unique_ptr<RelayModel> model_;
    RtuFrameHandler handler_;
    PacedInput input_;
    RtuFramer framer_;
    ReplyFaults faults_;
    RegisterFaults registerFaults_;
    bool lift_;
    Clock::time_point start_;
    Clock::time_point clock_;
    std::deque<Pending> output_;
    bool quit_ = false;
    bool logging_ = false;
    std::vector<std::string> log_;

    bool sending(Clock::time_point now) const { return !output_.empty() && output_.back().due > now; }
    std::string unanswered(const Bytes& frame) const;
    RequestOutcome answer(const Bytes& frame);
    RequestOutcome handled(const Bytes& frame, const RegisterFaults::Found& found);
    void clamp(const Bytes& frame, const RegisterFaults::Found& found, RequestOutcome& outcome);
    void schedule(const Bytes& reply, Clock::time_point now, std::uint32_t lineSpeed);
    void record(std::string line);
    std::chrono::milliseconds sinceStart(Clock::time_point now) const;
    std::string run(const Command& command);
};

#pragma once

#include "CommandLanguage.h"
#include "RelayModel.h"
#include "ReplyFaults.h"
#include "RtuFrameHandler.h"
#include "RtuFramer.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

// The relay on its line, without the line itself: bytes from the master in, paced reply bytes out,
// the relay model kept running with the clock, and the command language applied to it.
class Simulator {
public:
    using Clock = std::chrono::steady_clock;
    using Bytes = std::vector<std::uint8_t>;

    Simulator(std::unique_ptr<RelayModel> model, std::uint8_t address, bool liftMotor, Clock::time_point now);

    void receive(const std::uint8_t* data, std::size_t length, Clock::time_point now);
    // Answers the frames that are complete at `now`; `lineSpeed` (bit/s, 0 = no pacing) paces the replies.
    void serve(Clock::time_point now, std::uint32_t lineSpeed = 0);
    // Reply bytes due by `now`.
    Bytes takeDue(Clock::time_point now);
    // Runs the relay up to `now`.
    void advance(Clock::time_point now);
    // The earliest moment something is to be done: a frame going stale or reply bytes falling due.
    std::optional<Clock::time_point> nextEvent() const;

    // One line of the command language; the answer to print.
    std::string execute(std::string_view line);
    bool quitRequested() const { return quit_; }

    RelayModel& model() { return *model_; }

private:
    struct Pending {
        Clock::time_point due;
        Bytes bytes;
    };

    std::unique_ptr<RelayModel> model_;
    RtuFrameHandler handler_;
    RtuFramer framer_;
    ReplyFaults faults_;
    bool lift_;
    Clock::time_point clock_;
    std::deque<Pending> output_;
    bool quit_ = false;

    std::optional<Bytes> answer(const Bytes& frame);
    void schedule(const Bytes& reply, Clock::time_point now, std::uint32_t lineSpeed);
    std::string run(const Command& command);
};

#pragma once

#include "Simulator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Several relays on one RS-485 line: every relay hears every request and answers its own address only
// (a broadcast write every relay carries out, none answers); their replies share the line. The line may run at one fixed speed: a client whose port is set to another
// speed sends noise that no relay takes for a request. A command line "@N COMMAND" goes to the relay at
// address N, a command without the prefix to the first relay; "log on|off" always goes to all of them.
class RelayLine {
public:
    using Clock = Simulator::Clock;
    using Bytes = Simulator::Bytes;

    // `speed`: the line's fixed speed (bit/s); none = any speed the client sets.
    explicit RelayLine(std::vector<std::unique_ptr<Simulator>> relays, std::optional<std::uint32_t> speed = {});

    // Bytes from the master, sent at the client's port speed `clientSpeed`; 0: at the line's own speed (a
    // gateway's serial side). `lineSpeed` paces them as Simulator::receive does.
    void receive(const std::uint8_t* data, std::size_t length, Clock::time_point now, std::uint32_t lineSpeed = 0,
                 std::uint32_t clientSpeed = 0);
    void serve(Clock::time_point now, std::uint32_t lineSpeed);
    Bytes takeDue(Clock::time_point now);
    void advance(Clock::time_point now);
    std::optional<Clock::time_point> nextEvent() const;

    std::string execute(std::string_view line);
    bool quitRequested() const;

    void setLogging(bool on);
    // One log line a frame: the line of the relay that frame was for, or the first relay's.
    std::vector<std::string> takeLog();

    std::size_t size() const { return relays_.size(); }
    Simulator& relay(std::size_t index) { return *relays_[index]; }

private:
    std::vector<std::unique_ptr<Simulator>> relays_;
    std::optional<std::uint32_t> speed_;

    Simulator* relayAt(int address);
};

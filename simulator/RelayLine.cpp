/*
 * Makes several relays share one line: incoming bytes and the passing of time go to each of them,
 * and their replies, next events and logs are merged into one. The order of relays_ matters, since
 * the first relay takes commands without an address and supplies the base of the merged log. There
 * must be at least one relay, because execute and takeLog use the front one.
 */
#include "RelayLine.h"

#include "CommandLanguage.h"
#include "SimulatorStrings.h"
#include "SlaveAddress.h"

#include <algorithm>

namespace {

// takeLog recognises the line of a relay that was not addressed by this text, so it has to match
// what the relays log.
constexpr std::string_view kNotForIt = " why=other-address";

} // namespace

RelayLine::RelayLine(std::vector<std::unique_ptr<Simulator>> relays, std::optional<std::uint32_t> speed)
    : relays_(std::move(relays)), speed_(speed) {}

void RelayLine::receive(const std::uint8_t* data, std::size_t length, Clock::time_point now,
                        std::uint32_t lineSpeed, std::uint32_t clientSpeed) {
    // The check needs both speeds: with no configured speed, or a client speed of 0, the bytes
    // pass.
    if (speed_ && clientSpeed != 0 && *speed_ != clientSpeed)
        return; // characters at the wrong speed end in framing errors: the relays' receivers drop them
    for (auto& relay : relays_)
        relay->receive(data, length, now, lineSpeed);
}

void RelayLine::serve(Clock::time_point now, std::uint32_t lineSpeed) {
    for (auto& relay : relays_)
        relay->serve(now, lineSpeed);
}

RelayLine::Bytes RelayLine::takeDue(Clock::time_point now) {
    Bytes out;
    for (auto& relay : relays_) {
        Bytes due = relay->takeDue(now);
        // Replies due at the same call are joined whole, in the order of relays_, never
        // interleaved.
        out.insert(out.end(), due.begin(), due.end());
    }
    return out;
}

void RelayLine::advance(Clock::time_point now) {
    for (auto& relay : relays_)
        relay->advance(now);
}

std::optional<RelayLine::Clock::time_point> RelayLine::nextEvent() const {
    std::optional<Clock::time_point> next;
    for (const auto& relay : relays_)
        if (auto event = relay->nextEvent(); event && (!next || *event < *next))
            next = event;
    return next;
}

Simulator* RelayLine::relayAt(int address) {
    auto found = std::find_if(relays_.begin(), relays_.end(),
                              [address](const auto& relay) { return relay->address() == address; });
    return found == relays_.end() ? nullptr : found->get();
}

std::string RelayLine::execute(std::string_view line) {
    Simulator* target = relays_.front().get();
    if (line.starts_with('@')) {
        // For "@5 reset" `end` is 2: the address is "5" and " reset" remains, with its space. For
        // "@5" alone find returns npos, so `end` becomes the line's length and an empty command
        // remains.
        const std::size_t end = std::min(line.find(' '), line.size());
        auto address = SlaveAddress::parse(line.substr(1, end - 1));
        if (!address)
            return SimulatorText::errorPrefix + std::string(SimulatorText::badArguments);
        target = relayAt(*address);
        if (!target)
            return SimulatorText::errorPrefix + std::string(SimulatorText::noRelayThere);
        line.remove_prefix(end);
    }
    std::string error;
    // Parsed here only to spot the log command. Everything else, mistakes included, goes on as
    // text to the target, which gives the answer.
    auto command = CommandLanguage::parse(line, error);
    if (command && command->kind == Command::Kind::Log) {
        // Switches all relays even after an "@" address: takeLog pairs lines by position, which
        // fails if only some relays log.
        setLogging(command->number != 0);
        return SimulatorText::ok;
    }
    return target->execute(line);
}

bool RelayLine::quitRequested() const {
    return std::any_of(relays_.begin(), relays_.end(), [](const auto& relay) { return relay->quitRequested(); });
}

void RelayLine::setLogging(bool on) {
    for (auto& relay : relays_)
        relay->setLogging(on);
}

// Every relay logs every frame it hears, so the i-th lines of all relays are about the same frame.
std::vector<std::string> RelayLine::takeLog() {
    std::vector<std::vector<std::string>> logs;
    for (auto& relay : relays_)
        logs.push_back(relay->takeLog());
    std::vector<std::string> merged = std::move(logs.front());
    for (std::size_t i = 0; i < merged.size(); ++i) {
        // If the first relay was not addressed but the second was, the second's line takes this
        // place. When no relay was addressed, the first relay's line stays, so the frame still
        // appears once.
        if (merged[i].find(kNotForIt) == std::string::npos)
            continue;
        for (std::size_t r = 1; r < logs.size(); ++r)
            if (i < logs[r].size() && logs[r][i].find(kNotForIt) == std::string::npos) {
                merged[i] = std::move(logs[r][i]);
                break;
            }
    }
    return merged;
}

// The simulator's command language, parsed (CommandLanguage) and applied to a running relay (Simulator).
// Input: lines of text; after each the relay runs 0.1 s and is asked for its version register.
// Oracles: a line is refused exactly when the parser refuses it, with the parser's reason; a number is
// only ever accepted within its bounds; quit is asked for only by "quit"; a reply the relay sends while no
// fault has been set has a sound CRC.

#include "Simulator.h"
#include "SimulatorRelay.h"
#include "SimulatorStrings.h"

#include <chrono>
#include <string>
#include <string_view>

namespace {

const Simulator::Bytes kReadVersion = RtuFrameHandler::withCrc({1, 3, 0, 203, 0, 1});

void checkNumber(std::string_view line) {
    const auto value = CommandLanguage::number(line, -1000, 1000);
    if (value)
        fuzzCheck(*value >= -1000 && *value <= 1000 &&
                      CommandLanguage::number(std::to_string(*value), -1000, 1000) == value,
                  "number outside its bounds or not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto now = Simulator::Clock::time_point{} + std::chrono::hours(1);
    Simulator sim(freshRelay(), 1, true, now);
    bool faults = false;
    std::size_t from = 0;
    while (from < text.size() && !sim.quitRequested()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        checkNumber(line);

        std::string error;
        const auto command = CommandLanguage::parse(line, error);
        const std::string answer = sim.execute(line);
        fuzzCheck(command.has_value() || answer == SimulatorText::errorPrefix + error, "refusal's reason");
        fuzzCheck(!sim.quitRequested() || (command && command->kind == Command::Kind::Quit), "quit without quit");
        // Once a line or register fault has been set, a reply may be spoilt on purpose.
        if (command && command->kind >= Command::Kind::Silence && command->kind <= Command::Kind::FaultOffAll)
            faults = true;

        now += std::chrono::milliseconds(100);
        sim.advance(now);
        sim.receive(kReadVersion.data(), kReadVersion.size(), now);
        sim.serve(now);
        const Simulator::Bytes reply = sim.takeDue(now + std::chrono::minutes(2));
        if (!faults && !reply.empty())
            fuzzCheck(RtuFrameHandler::crcOk(reply), "reply with a bad CRC without a fault");
    }
    return 0;
}

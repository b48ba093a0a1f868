#include "Simulator.h"

#include "SimulatorStrings.h"

Simulator::Simulator(std::unique_ptr<RelayModel> model, std::uint8_t address, bool liftMotor, Clock::time_point now)
    : model_(std::move(model)), handler_(*model_, address), lift_(liftMotor), clock_(now) {}

void Simulator::receive(const std::uint8_t* data, std::size_t length, Clock::time_point now) {
    framer_.push(data, length, now);
}

void Simulator::serve(Clock::time_point now, std::uint32_t lineSpeed) {
    while (auto frame = framer_.take(now)) {
        if (auto reply = answer(*frame))
            schedule(*reply, now, lineSpeed);
    }
}

std::optional<Simulator::Bytes> Simulator::answer(const Bytes& frame) {
    switch (faults_.mode()) {
    case ReplyFaults::Mode::Silence:
        return std::nullopt;
    case ReplyFaults::Mode::Exception:
        if (!handler_.accepts(frame))
            return std::nullopt;
        return RtuFrameHandler::exceptionReply(handler_.address(), frame[1], faults_.exceptionCode());
    default:
        break;
    }
    auto reply = handler_.handle(frame);
    if (!reply)
        return std::nullopt;
    return faults_.distort(std::move(*reply));
}

void Simulator::schedule(const Bytes& reply, Clock::time_point now, std::uint32_t lineSpeed) {
    Clock::time_point start = now + faults_.late();
    if (!output_.empty() && output_.back().due > start)
        start = output_.back().due;
    if (lineSpeed == 0) {
        output_.push_back({start, reply});
        return;
    }
    // Each character takes 11 bit times: start bit, 8 data bits, parity or second stop bit, stop bit.
    auto character = std::chrono::nanoseconds(11'000'000'000LL / lineSpeed);
    for (std::size_t i = 0; i < reply.size(); ++i)
        output_.push_back({start + character * static_cast<long>(i + 1), Bytes{reply[i]}});
}

Simulator::Bytes Simulator::takeDue(Clock::time_point now) {
    Bytes out;
    while (!output_.empty() && output_.front().due <= now) {
        out.insert(out.end(), output_.front().bytes.begin(), output_.front().bytes.end());
        output_.pop_front();
    }
    return out;
}

void Simulator::advance(Clock::time_point now) {
    if (now <= clock_)
        return;
    model_->advance(std::chrono::duration<double>(now - clock_).count());
    clock_ = now;
}

std::optional<Simulator::Clock::time_point> Simulator::nextEvent() const {
    std::optional<Clock::time_point> next = framer_.deadline();
    if (!output_.empty() && (!next || output_.front().due < *next))
        next = output_.front().due;
    return next;
}

std::string Simulator::execute(std::string_view line) {
    std::string error;
    auto command = CommandLanguage::parse(line, error);
    if (!command)
        return SimulatorText::errorPrefix + error;
    return run(*command);
}

std::string Simulator::run(const Command& c) {
    using Kind = Command::Kind;
    RelayModel& m = *model_;
    switch (c.kind) {
    case Kind::Nothing: return {};
    case Kind::Alarm: m.raiseAlarm(c.number, c.value); break;
    case Kind::Clear: m.clearAlarm(c.number); break;
    case Kind::ClearAll:
    case Kind::Reset: m.resetAlarms(); break;
    case Kind::Restart: m.restart(); break;
    case Kind::Set:
        if (!m.setRegister(c.number, static_cast<std::uint16_t>(*c.value)))
            return SimulatorText::errorPrefix + std::string(SimulatorText::noSuchRegister);
        break;
    case Kind::Get:
        if (!m.registers().has(c.number))
            return SimulatorText::errorPrefix + std::string(SimulatorText::noSuchRegister);
        return SimulatorText::ok + (" " + std::to_string(m.value(c.number)));
    case Kind::Release: m.release(c.number); break;
    case Kind::ReleaseAll: m.releaseAll(); break;
    case Kind::Sensor: m.setSensor(c.number, c.sensor, c.value); break;
    case Kind::MotorStart: {
        std::string why;
        if (!m.startMotor(c.highSpeed.value_or(lift_), why))
            return SimulatorText::errorPrefix + why;
        break;
    }
    case Kind::MotorStop: m.stopMotor(); break;
    case Kind::Scenario: m.setScenario(c.scenario); break;
    case Kind::Silence: faults_.set(ReplyFaults::Mode::Silence); break;
    case Kind::CorruptCrc: faults_.set(ReplyFaults::Mode::CorruptCrc); break;
    case Kind::WrongAddress: faults_.set(ReplyFaults::Mode::WrongAddress, static_cast<std::uint8_t>(c.number)); break;
    case Kind::Exception: faults_.set(ReplyFaults::Mode::Exception, static_cast<std::uint8_t>(c.number)); break;
    case Kind::Late: faults_.setLate(std::chrono::milliseconds(c.number)); break;
    case Kind::Normal: faults_.clear(); break;
    case Kind::Help: return std::string(SimulatorText::commandHelp) + SimulatorText::ok;
    case Kind::Quit: quit_ = true; break;
    }
    return SimulatorText::ok;
}

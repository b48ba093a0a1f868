/*
 * Joins the relay model to a simulated serial line. Bytes enter through receive(); serve() passes
 * them to the framer, decides on each complete frame and queues any reply, which takeDue() hands
 * out when its time comes. advance() moves the model's clock separately. execute() runs text
 * commands that change the model or the faults that answer() applies. nextEvent() gives the
 * earliest time at which waiting input or output needs attention.
 */
#include "Simulator.h"

#include "LineTiming.h"
#include "SimulatorStrings.h"

#include <algorithm>
#include <utility>

namespace {

using FaultKind = RegisterFaults::Kind;
using Answer = RequestOutcome::Answer;

constexpr std::size_t kMinFrame = 4; // address, function, CRC
constexpr std::uint8_t kExceptionBit = 0x80;

} // namespace

// handler_ keeps a reference to *model_, so model_ must be initialized before it and outlive it.
Simulator::Simulator(std::unique_ptr<RelayModel> model, std::uint8_t address, bool liftMotor, Clock::time_point now)
    : model_(std::move(model)), handler_(*model_, address), lift_(liftMotor), start_(now), clock_(now) {}

void Simulator::receive(const std::uint8_t* data, std::size_t length, Clock::time_point now,
                        std::uint32_t lineSpeed) {
    input_.push(data, length, now, lineSpeed);
}

void Simulator::serve(Clock::time_point now, std::uint32_t lineSpeed) {
    // The gap and the pause limit must be set before bytes are delivered, as push() and take()
    // judge the pauses by them. A line speed of 0 means an unpaced line without a pause limit.
    framer_.setGap(frameGap(lineSpeed));
    framer_.setPauseLimit(lineSpeed != 0 ? characterPauseLimit(lineSpeed) : std::chrono::nanoseconds::zero());
    input_.deliver(framer_, now);
    while (auto frame = framer_.take(now)) {
        RequestOutcome outcome;
        // A broken or busy frame never reaches answer(), so it cannot write a register; it is
        // logged with the reason alone.
        if (framer_.brokenOff())
            outcome.why = "broken";
        else if (sending(now))
            outcome.why = "busy";
        else
            outcome = answer(*frame);
        // On a paced line the relay turns the line round a frame silence after the request's last character,
        // however late this pass runs.
        const Clock::time_point turned = lineSpeed != 0 ? framer_.endedAt() + frameSilence(lineSpeed) : now;
        if (outcome.answer != Answer::None)
            schedule(outcome.reply, turned, lineSpeed);
        record(RequestLog::line(sinceStart(now), *frame, outcome));
    }
    // Read after the loop, because the take() that ends an overlong run returns no frame and
    // thereby ends the loop as well.
    if (std::size_t length = framer_.takeTooLong())
        record(RequestLog::tooLong(sinceStart(now), length));
}

// Why a frame gets no answer at all; empty when the relay answers it.
std::string Simulator::unanswered(const Bytes& frame) const {
    // The order decides which reason is logged. Length comes first because the later tests index
    // the frame, and CRC comes before address, so a damaged frame reports "crc" whatever address
    // it seems to carry.
    if (frame.size() < kMinFrame)
        return "short";
    if (!RtuFrameHandler::crcOk(frame))
        return "crc";
    if (frame[0] == RtuFrameHandler::kBroadcast)
        return "broadcast";
    if (frame[0] != handler_.address())
        return "other-address";
    if (!model_->responsive())
        return "restarting";
    if (faults_.mode() == ReplyFaults::Mode::Silence)
        return "silence";
    return {};
}

RequestOutcome Simulator::answer(const Bytes& frame) {
    RequestOutcome outcome;
    outcome.why = unanswered(frame);
    // A broadcast may be carried out yet still counts as unanswered. unanswered() names it before
    // looking at responsive(), so carryOutBroadcast() makes that check itself.
    if (outcome.why == "broadcast")
        handler_.carryOutBroadcast(frame);
    if (!outcome.why.empty())
        return outcome;
    RegisterFaults::Found found = registerFaults_.touchedBy(frame);
    // Silence returns before handled(), so a write under this fault leaves the register unchanged.
    if (found.count(FaultKind::Silence)) {
        outcome.why = "silence";
        outcome.faults.push_back(RegisterFaults::nameOf(FaultKind::Silence));
        return outcome;
    }
    outcome = handled(frame, found);
    // Must follow handled(), which carries out the write as asked; in the other order the
    // requested value would overwrite the clamped one.
    clamp(frame, found, outcome);
    // The line fault changes the reply first and the register faults work on its result. Answer
    // and code were set earlier, so the log still tells what the relay itself decided.
    outcome.reply = RegisterFaults::distort(found, faults_.distort(std::move(outcome.reply), outcome.faults),
                                            outcome.faults);
    // Only the name is noted here; schedule() adds the delay.
    if (faults_.late().count() > 0)
        outcome.faults.push_back("late");
    return outcome;
}

// The relay's own answer, or the exception a fault forces on it.
RequestOutcome Simulator::handled(const Bytes& frame, const RegisterFaults::Found& found) {
    RequestOutcome outcome;
    std::optional<int> forced;
    // An exception for the whole line takes precedence over one set for a register. Either one
    // bypasses the handler, so a write that gets a forced exception is not carried out.
    if (faults_.mode() == ReplyFaults::Mode::Exception) {
        forced = faults_.exceptionCode();
        outcome.faults.push_back("line-exception");
    } else if (auto fault = found.find(FaultKind::Exception); fault != found.end()) {
        forced = fault->second;
        outcome.faults.push_back(RegisterFaults::nameOf(FaultKind::Exception));
    }
    // value() is sure to hold a reply: unanswered() has already ruled out each reason for which
    // accepts() refuses a frame.
    outcome.reply = forced ? RtuFrameHandler::exceptionReply(handler_.address(), frame[1],
                                                             static_cast<std::uint8_t>(*forced))
                           : handler_.handle(frame).value();
    // Byte 1 is the function with its exception bit and byte 2 the exception code, so a reply
    // starting 01 83 02 is logged as exception 2.
    bool exception = outcome.reply[1] & kExceptionBit;
    outcome.answer = exception ? Answer::Exception : Answer::Reply;
    outcome.code = exception ? outcome.reply[2] : 0;
    return outcome;
}

// A relay that clamps: the write is echoed as asked, the register keeps the fault's value.
void Simulator::clamp(const Bytes& frame, const RegisterFaults::Found& found, RequestOutcome& outcome) {
    auto fault = found.find(FaultKind::Clamp);
    // A read, or a write answered with an exception, leaves the register alone.
    if (fault == found.end() || frame[1] != RtuFrameHandler::kWrite || outcome.answer != Answer::Reply)
        return;
    model_->setRegister((frame[2] << 8) | frame[3], static_cast<std::uint16_t>(fault->second));
    outcome.faults.push_back(RegisterFaults::nameOf(FaultKind::Clamp));
}

// Here `now` is the moment the line turns round, which on a paced line may lie before the present
// pass.
void Simulator::schedule(const Bytes& reply, Clock::time_point now, std::uint32_t lineSpeed) {
    Clock::time_point start = now + faults_.late();
    if (lineSpeed == 0) {
        output_.push_back({start, reply});
        return;
    }
    const auto character = characterTime(lineSpeed);
    // Each byte falls due when its own character time has passed: with 1 ms a character, an 8-byte
    // reply started at 20 ms comes out from 21 to 28 ms.
    for (std::size_t i = 0; i < reply.size(); ++i)
        output_.push_back({start + character * static_cast<long>(i + 1), Bytes{reply[i]}});
}

Simulator::Bytes Simulator::takeDue(Clock::time_point now) {
    Bytes out;
    // Stops at the first chunk not yet due, so bytes leave in the order they were queued even if a
    // later chunk has an earlier time.
    while (!output_.empty() && output_.front().due <= now) {
        out.insert(out.end(), output_.front().bytes.begin(), output_.front().bytes.end());
        output_.pop_front();
    }
    return out;
}

void Simulator::advance(Clock::time_point now) {
    // An equal or earlier time is ignored, so the model never receives a zero or negative step.
    if (now <= clock_)
        return;
    // The model counts in seconds, so a step of 250 ms is passed as 0.25.
    model_->advance(std::chrono::duration<double>(now - clock_).count());
    clock_ = now;
}

// Takes the earliest of the framer's deadline, the time from allArrived() and the first queued
// chunk. Empty when none of the three is waiting.
std::optional<Simulator::Clock::time_point> Simulator::nextEvent() const {
    std::optional<Clock::time_point> next = framer_.deadline();
    if (auto arrival = input_.allArrived(); arrival && (!next || *arrival < *next))
        next = arrival;
    if (!output_.empty() && (!next || output_.front().due < *next))
        next = output_.front().due;
    return next;
}

void Simulator::record(std::string line) {
    if (logging_)
        log_.push_back(std::move(line));
}

std::vector<std::string> Simulator::takeLog() { return std::exchange(log_, {}); }

std::chrono::milliseconds Simulator::sinceStart(Clock::time_point now) const {
    // Fractions of a millisecond are cut off: 1999 microseconds count as 1 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
}

std::string Simulator::execute(std::string_view line) {
    std::string error;
    auto command = CommandLanguage::parse(line, error);
    // A line that does not parse changes nothing and returns the parser's message behind the error
    // prefix.
    if (!command)
        return SimulatorText::errorPrefix + error;
    return run(*command);
}

// Returns the text for whoever gave the command: nothing for an empty command, an error, or the ok
// text, which Get extends with a value and Help puts after its list.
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
        // c.value must be present here. The cast wraps a negative number into the register's 16
        // bits, so -5 is stored as 65531.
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
        // Without a speed in the command, lift_ decides whether the motor starts at high speed.
        if (!m.startMotor(c.highSpeed.value_or(lift_), why))
            return SimulatorText::errorPrefix + why;
        break;
    }
    case Kind::MotorStop: m.stopMotor(); break;
    case Kind::Scenario: m.setScenario(c.scenario); break;
    // These four share one mode, so a new one replaces the last. The delay set by Late is kept
    // apart and combines with whichever mode is on.
    case Kind::Silence: faults_.set(ReplyFaults::Mode::Silence); break;
    case Kind::CorruptCrc: faults_.set(ReplyFaults::Mode::CorruptCrc); break;
    case Kind::WrongAddress: faults_.set(ReplyFaults::Mode::WrongAddress, static_cast<std::uint8_t>(c.number)); break;
    case Kind::Exception: faults_.set(ReplyFaults::Mode::Exception, static_cast<std::uint8_t>(c.number)); break;
    case Kind::Late: faults_.setLate(std::chrono::milliseconds(c.number)); break;
    // Ends line faults, the delay and register faults, but leaves alarms, motor and scenario in
    // the model as they are.
    case Kind::Normal:
        faults_.clear();
        registerFaults_.clear();
        break;
    case Kind::Fault: registerFaults_.set(c.number, c.last, c.fault, c.value.value_or(0)); break;
    case Kind::FaultOff: registerFaults_.clear(c.number, c.last, c.fault); break;
    case Kind::FaultOffAll: registerFaults_.clear(); break;
    case Kind::Slave: handler_.setAddress(static_cast<std::uint8_t>(c.number)); break;
    // Switching the log off stops new lines; those already collected stay until takeLog().
    case Kind::Log: logging_ = c.number != 0; break;
    case Kind::Help: return std::string(SimulatorText::commandHelp) + SimulatorText::ok;
    case Kind::Quit: quit_ = true; break;
    }
    return SimulatorText::ok;
}

/*
 * Runs the panel's register reads and writes as transactions on the port's current line and turns
 * each outcome into 1 or a result code. The public calls build a Call, pass it through run, which
 * picks the time budget and traces each attempt, and let codeOf judge the outcome. The in/out
 * parameter carries the request's data in and the result or failure code out, so a caller that
 * repeats a failed readMany or write must set it again.
 */
#include "PanelMaster.h"

#include <algorithm>

std::int32_t PanelMaster::readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                                  std::int32_t tries) {
    if (!value)
        return 0;
    const Call call{Kind::ReadOne, ModbusFrame::readHolding(address, reg, 1)};
    const ModbusMaster::Outcome outcome = run(call, tries);
    const std::int32_t code = codeOf(call, outcome);
    *value = code == kSucceeded ? ModbusFrame::registerAt(outcome.reply, 0) : code;
    // Only the return value tells data from a code: a 7 in *value is a register's content after 1
    // and noReply after 0.
    return code == kSucceeded;
}

std::int32_t PanelMaster::probeOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value) {
    if (!value)
        return 0;
    const Call call{Kind::ReadOne, ModbusFrame::readHolding(address, reg, 1)};
    const ModbusMaster::Outcome outcome = run(call, 1, ModbusMaster::Settle::afterNoise);
    // Asked before codeOf, which has no case of its own for a gateway that found no device.
    const std::int32_t code = outcome.gatewayFoundNoDevice() ? PanelLinkResult::noReply : codeOf(call, outcome);
    *value = code == kSucceeded ? ModbusFrame::registerAt(outcome.reply, 0) : code;
    return code == kSucceeded;
}

std::int32_t PanelMaster::readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count,
                                   std::int32_t* values, std::int32_t capacity, std::int32_t tries) {
    if (!count)
        return 0;
    if (!values) {
        *count = PanelLinkResult::portOrLine;
        return 0;
    }
    // Only the low 8 bits of the count are sent: 258 asks for 2 registers.
    const auto asked = static_cast<std::uint16_t>(*count & 0xFF);
    const Call call{Kind::ReadMany, ModbusFrame::readHolding(address, reg, asked), capacity};
    const ModbusMaster::Outcome outcome = run(call, tries);
    // Every attempt starts with the caller's array all 0.
    if (outcome.attempts > 0 && capacity > 0)
        std::fill_n(values, capacity, 0);
    const std::int32_t code = codeOf(call, outcome);
    if (code != kSucceeded) {
        *count = code;
        return 0;
    }
    // codeOf has already made sure that this number is the one asked for and no more than
    // capacity, so the loop stays inside the caller's array.
    const std::size_t delivered = ModbusFrame::registerCount(outcome.reply);
    for (std::size_t i = 0; i < delivered; ++i)
        values[i] = ModbusFrame::registerAt(outcome.reply, i);
    *count = static_cast<std::int32_t>(delivered);
    return 1;
}

// The relay confirms the register of a write as the frame carries it: its low 16 bits.
std::int32_t PanelMaster::write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) {
    if (!value)
        return 0;
    // The value goes out as its low 16 bits, so -1 is sent as 0xFFFF; on success *value keeps what
    // the caller put there.
    const auto word = static_cast<std::uint16_t>(*value & 0xFFFF);
    const Call call{Kind::Write, ModbusFrame::writeSingle(address, reg & 0xFFFF, word)};
    const std::int32_t code = codeOf(call, run(call, tries));
    if (code != kSucceeded)
        *value = code;
    return code == kSucceeded;
}

// A line that fails a query or a write ends the call. The relay's version read is what notices a broken
// line: it brings the port back.
ModbusMaster::Outcome PanelMaster::run(const Call& call, std::int32_t tries, ModbusMaster::Settle settle) {
    const std::uint32_t budget = call.kind == Kind::Write ? port_.writeBudget() : port_.readBudget();
    const ModbusMaster::Outcome outcome = master_.transact(port_.line(), call.request, budget, tries, settle,
                                                           [&](const ModbusMaster::Outcome& o) { trace(call, o); });
    const bool lineFailed =
        outcome.kind == ModbusMaster::Outcome::LineFault || outcome.kind == ModbusMaster::Outcome::NotWritten;
    // The reopening does not repeat the request: this call still reports its failure, and the next
    // one finds the port reopened if that worked. Timeouts and damaged replies leave the port
    // alone.
    if (lineFailed && call.kind == Kind::ReadOne)
        port_.reOpen();
    return outcome;
}

void PanelMaster::trace(const Call& call, const ModbusMaster::Outcome& outcome) const {
    // The hook is loaded once, so a change from another thread cannot turn it null between the
    // test and the call.
    if (const TraceHook hook = trace_.load())
        hook(call.request.bytes.data(), static_cast<std::int32_t>(call.request.bytes.size()), outcome.reply.data(),
             static_cast<std::int32_t>(outcome.reply.size()), codeOf(call, outcome));
}

std::int32_t PanelMaster::codeOf(const Call& call, const ModbusMaster::Outcome& outcome) {
    using O = ModbusMaster::Outcome;
    // Outcomes without a code of their own leave the switch and share portOrLine; with no default
    // label, the compiler can warn about a kind that is not listed.
    switch (outcome.kind) {
    case O::Reply: return codeOfReply(call, outcome.reply);
    case O::NoReply: return PanelLinkResult::noReply;
    case O::WrongAddress: return PanelLinkResult::wrongAddress;
    case O::WrongFunction: return PanelLinkResult::wrongFunction;
    case O::BadCrc: return PanelLinkResult::badCrc;
    case O::Exception: return PanelLinkResult::exception;
    case O::EchoMismatch: return PanelLinkResult::echoMismatch;
    case O::LineFault:
    case O::NotWritten:
    case O::TooLong:
    case O::Overflow:
    case O::CutShort:
    case O::NotOpen: break;
    }
    return PanelLinkResult::portOrLine;
}

// A read's reply must carry exactly the registers asked for, and those of several must fit the caller's room.
std::int32_t PanelMaster::codeOfReply(const Call& call, std::span<const std::uint8_t> reply) {
    if (call.kind == Kind::Write)
        return kSucceeded;
    const bool asked = ModbusFrame::carriesAskedCount(call.request, reply);
    // A single read needs no room check, since its caller gives one value and no capacity. For
    // several, a negative capacity is refused before the cast, which would turn it into a huge
    // size.
    const bool fits = call.kind == Kind::ReadOne ||
                      (call.capacity >= 0 && ModbusFrame::registerCount(reply) <= std::size_t(call.capacity));
    return asked && fits ? kSucceeded : PanelLinkResult::portOrLine;
}

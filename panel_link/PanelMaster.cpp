#include "PanelMaster.h"

#include <algorithm>

std::int32_t PanelMaster::readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                                  std::int32_t tries) {
    Call call{Kind::ReadOne, ModbusFrame::request(address, ModbusFrame::readHolding, reg, 1)};
    const std::int32_t outcome = run(call, port_.readBudget(), tries);
    *value = outcome == succeeded ? call.value : outcome;
    return outcome == succeeded;
}

std::int32_t PanelMaster::readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count,
                                   std::int32_t* values, std::int32_t capacity, std::int32_t tries) {
    const auto asked = static_cast<std::uint16_t>(*count & 0xFF);
    Call call{Kind::ReadMany, ModbusFrame::request(address, ModbusFrame::readHolding, reg, asked), values, capacity};
    const std::int32_t outcome = run(call, port_.readBudget(), tries);
    *count = outcome == succeeded ? call.delivered : outcome;
    return outcome == succeeded;
}

std::int32_t PanelMaster::write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) {
    const auto word = static_cast<std::uint16_t>(*value & 0xFFFF);
    Call call{Kind::Write, ModbusFrame::request(address, ModbusFrame::writeSingle, reg, word)};
    const std::int32_t outcome = run(call, port_.writeBudget(), tries);
    if (outcome != succeeded)
        *value = outcome;
    return outcome == succeeded;
}

std::int32_t PanelMaster::run(Call& call, std::uint32_t budget, std::int32_t tries) {
    if (!port_.isOpen())
        return result_code::portOrLine;
    const std::int32_t attempts = std::max(tries, 1);
    std::int32_t outcome = result_code::noReply;
    for (std::int32_t i = 0; i < attempts && outcome == result_code::noReply; ++i)
        outcome = attempt(call, budget);
    return outcome;
}

std::int32_t PanelMaster::attempt(Call& call, std::uint32_t budget) {
    if (call.kind == Kind::ReadMany && call.capacity > 0)
        std::fill_n(call.values, call.capacity, 0);
    reply_.fill(0);
    SerialLine& line = port_.line();
    line.discardQueues();
    line.write(call.request.data(), call.request.size());
    received_ = 0;

    const std::int32_t outcome = collect(call, budget);
    if (trace_)
        trace_(call.request.data(), static_cast<std::int32_t>(call.request.size()), reply_.data(),
               static_cast<std::int32_t>(received_), outcome);
    return outcome;
}

std::int32_t PanelMaster::collect(Call& call, std::uint32_t budget) {
    SerialLine& line = port_.line();
    for (std::uint32_t left = budget; left > 0; --left) {
        line.waitStep();
        const int waiting = line.lineErrorSinceLastCheck() ? -1 : line.bytesWaiting();
        if (waiting < 0) {
            // The relay's version read is what notices a broken line: it brings the port back.
            if (call.kind == Kind::ReadOne)
                port_.reOpen();
            return result_code::portOrLine;
        }
        if (waiting == 0)
            continue;
        const std::size_t room = reply_.size() - received_;
        const long got = line.readAvailable(reply_.data() + received_, std::min<std::size_t>(waiting, room));
        if (got > 0)
            received_ += static_cast<std::size_t>(got);

        const ModbusFrame::Verdict verdict = ModbusFrame::judge(call.request, reply_, received_);
        if (verdict.kind == ModbusFrame::Verdict::Failed)
            return verdict.code;
        if (verdict.kind == ModbusFrame::Verdict::Complete)
            return deliver(call);
    }
    return result_code::noReply;
}

std::int32_t PanelMaster::deliver(Call& call) const {
    switch (call.kind) {
    case Kind::ReadOne:
        call.value = ModbusFrame::registerAt(reply_, 0);
        return succeeded;
    case Kind::ReadMany: {
        const std::size_t count = ModbusFrame::registerCount(reply_);
        if (call.capacity < 0 || count > static_cast<std::size_t>(call.capacity))
            return result_code::portOrLine;
        for (std::size_t i = 0; i < count; ++i)
            call.values[i] = ModbusFrame::registerAt(reply_, i);
        call.delivered = static_cast<std::int32_t>(count);
        return succeeded;
    }
    case Kind::Write:
        return std::equal(reply_.begin() + 2, reply_.begin() + 6, call.request.begin() + 2) ? succeeded
                                                                                           : result_code::echoMismatch;
    }
    return result_code::portOrLine;
}

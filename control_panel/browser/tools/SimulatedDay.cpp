#include "SimulatedDay.h"

#include "live/MeasureDecoding.h"
#include "SettingsTable.h"
#include "Simulator.h"
#include "VKP417DLL.h"
#include "VirtualSerialLine.h"

#include <array>
#include <memory>
#include <mutex>

namespace {

constexpr std::uint32_t kAddress = 1;
constexpr int kTries = 3;
constexpr int kCapacity = 15;

// The simulated relay behind the line, at a clock the recording moves on.
class ClockedRelay {
public:
    explicit ClockedRelay(std::unique_ptr<RelayModel> model)
        : start_(Simulator::Clock::now()), now_(start_), sim_(std::move(model), kAddress, true, start_) {}

    void advanceTo(int second) {
        std::lock_guard lock(mutex_);
        now_ = start_ + std::chrono::seconds(second);
        sim_.advance(now_);
    }

    VirtualSerialLine::Reply answer(const Bytes& request) {
        std::lock_guard lock(mutex_);
        sim_.receive(request.data(), request.size(), now_);
        sim_.serve(now_);
        return {{sim_.takeDue(now_), {}}};
    }

private:
    Simulator::Clock::time_point start_;
    Simulator::Clock::time_point now_;
    std::mutex mutex_; // the simulator is driven from the line's thread and from the recording
    Simulator sim_;
};

// Registers first .. first + count − 1 as unsigned 16-bit values; false when the read failed.
bool readRegisters(int first, int count, std::array<std::uint16_t, kCapacity>& out) {
    std::int32_t values[kCapacity] = {};
    std::int32_t read = count;
    if (dll_Function03_mult(kAddress, std::uint32_t(first), &read, values, kCapacity, kTries) != 1 || read != count)
        return false;
    for (int i = 0; i < count; ++i)
        out[size_t(i)] = std::uint16_t(values[i]);
    return true;
}

// One poll cycle into the record's values and alarm mask; the values of a failed request stay.
void poll(_tagSTRUCT_DATA& record) {
    std::array<std::uint16_t, kCapacity> r{};
    for (int block = 0; block < 2; ++block)
        if (readRegisters(100 + 10 * block, 10, r))
            for (int i = 0; i < 10; ++i)
                record.nValue[10 * block + i] = r[size_t(i)];
    if (readRegisters(120, 10, r)) {
        for (int i = 0; i < 3; ++i)
            record.nValue[20 + i] = r[size_t(i)];
        for (int i = 0; i < 5; ++i)
            record.nValue[23 + i] = r[size_t(5 + i)];
    }
    if (readRegisters(130, 4, r)) {
        record.nValue[28] = MeasureDecoding::temperature(r[0], 1).element;
        record.nValue[29] = MeasureDecoding::temperature(r[1], 2).element;
        record.nValue[30] = MeasureDecoding::heatingPercent(MeasureDecoding::heating(r[2], r[3]));
    }
    if (readRegisters(141, 6, r)) {
        const std::array<std::int32_t, 3> factor{MeasureDecoding::powerFactor(r[0], r[1]),
                                                 MeasureDecoding::powerFactor(r[2], r[3]),
                                                 MeasureDecoding::powerFactor(r[4], r[5])};
        MeasureDecoding::Values measure{};
        MeasureDecoding::storePower(
            MeasureDecoding::power({record.nValue[0], record.nValue[1], record.nValue[2]},
                                   {record.nValue[14], record.nValue[15], record.nValue[16]}, factor),
            measure);
        for (int i = 31; i < _tagSTRUCT_DATA::kValueCount; ++i)
            record.nValue[i] = measure[size_t(i)];
    }
    if (readRegisters(241, 2, r))
        record.nAlarmMask = r[0] | std::uint32_t(r[1]) << 16;
}

} // namespace

std::vector<_tagSTRUCT_DATA> SimulatedDay::record(const SimulatedDayPlan& plan) {
    SettingsTable table;
    std::string why;
    if (!table.load(plan.pluginDir, "VKP417L", 0, why))
        return {};
    ClockedRelay relay(std::make_unique<RelayModel>(table, true, plan.seed, Scenario::Alarms));
    VirtualSerialLine line;
    line.startResponder([&relay](const Bytes& request) { return relay.answer(request); });
    dll_SetTimeOuts(200, 200);
    if (dll_comOpen(line.portName().c_str(), 1, 0, 2, 0) != 1)
        return {};

    std::vector<_tagSTRUCT_DATA> records;
    records.reserve(size_t(plan.seconds));
    _tagSTRUCT_DATA record{};
    for (int second = 0; second < plan.seconds; ++second) {
        relay.advanceTo(second);
        record.nLink = second >= plan.lostFrom && second < plan.lostTo ? 0 : 1;
        if (record.nLink)
            poll(record);
        record.nHour = std::uint16_t(second / 3600);
        record.nMinute = std::uint16_t(second / 60 % 60);
        record.nSecond = std::uint16_t(second % 60);
        records.push_back(record);
    }
    dll_comClose();
    line.stopResponder();
    return records;
}

// The read sequence against the simulator through the real panel link.
#include "journal/JournalDecoding.h"
#include "journal/JournalReader.h"
#include "live/LockedLink.h"
#include "live/PanelLinkState.h"
#include "RelayJournal.h"

#include <chrono>
#include <set>

namespace {

using Request = WireRequests::Request;

// The real link, except that reads starting at the given registers fail without a request.
class FailingRegisters : public IRegisterReader {
public:
    explicit FailingRegisters(std::set<std::uint32_t> failing) : failing_(std::move(failing)) {}
    bool readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value, std::int32_t tries) override {
        return !failing_.contains(reg) && link_.readRegister(address, reg, value, tries);
    }
    bool readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                       std::int32_t tries) override {
        // Only the first register is compared: a block that starts earlier and runs across a
        // failing register still goes out.
        return !failing_.contains(first) && link_.readRegisters(address, first, values, tries);
    }

private:
    // link_ is built from state_, so state_ has to stay declared before it.
    PanelLinkState state_;
    LockedLink link_{state_};
    std::set<std::uint32_t> failing_;
};

// Entry i of the ring holds alarm code i, so the codes read show the order of reading.
const std::array<RelayEntry, 5> kCodedRing = {{{0, 10, 0, 0}, {1, 11, 0, 0}, {2, 12, 0, 0}, {3, 13, 0, 0}, {4, 14, 0, 0}}};

// Lists the codes by slot, that is in the order of reading. An entry without a valid alarm shows
// up as -1 and keeps its place.
std::vector<int> codes(const AlarmJournal& journal) {
    std::vector<int> read;
    for (const JournalEntry& entry : journal.entries)
        read.push_back(entry.code);
    return read;
}

using JournalReaderOnRelay = RelayOnLink;

// Checks three things for each position: the order of the entries, the exact requests on the wire
// and the pauses between them.
TEST_F(JournalReaderOnRelay, ReadsTheRingFromTheEntryAfterThePosition) {
    const struct {
        int position;
        std::vector<int> order;
    } cases[] = {{2, {3, 4, 0, 1, 2}}, {4, {0, 1, 2, 3, 4}}, {7, {0, 1, 2, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        setJournal(sim, c.position, 0, 100, kCodedRing);
        PanelLinkState state;
        LockedLink link(state);
        WireRequests wire;
        const auto started = std::chrono::steady_clock::now();
        const AlarmJournal journal = JournalReader(link).read(1);
        const auto took = std::chrono::steady_clock::now() - started;

        EXPECT_EQ(journal.position, c.position);
        EXPECT_EQ(codes(journal), c.order);
        // First come the position (147), the firmware version (203) and the two registers of the
        // operating time (98), then one request of four registers for each entry. With position 2
        // the first entry read is number 3, at 243 + 4 * 3 = 255. Three and five requests make the
        // eight pauses checked below.
        std::vector<Request> expected = {{147, 1}, {203, 1}, {98, 2}};
        for (const int ringPosition : c.order)
            expected.push_back({243 + 4 * ringPosition, 4});
        EXPECT_EQ(wire.taken(), expected);
        EXPECT_GE(took, 8 * JournalReader::kPause); // a pause after each of the eight requests
    }
}

// A position that could not be read counts as 0, so reading starts at entry 1. The relay itself
// holds 2, which would have started at entry 3; this tells the fallback from a successful read.
TEST_F(JournalReaderOnRelay, AFailedPositionReadStartsAtRingPositionOne) {
    setJournal(sim, 2, 0, 100, kCodedRing);
    FailingRegisters link({147});
    const AlarmJournal journal = JournalReader(link).read(1);
    EXPECT_EQ(journal.position, 0);
    EXPECT_EQ(codes(journal), (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST_F(JournalReaderOnRelay, EntriesTakeCodesValuesAndTimesAndFailedReadsStayEmpty) {
    // Position 4 makes slot and ring numbers the same, and the operating time is 1 * 256 + 44 =
    // 300 minutes. Codes 32 and 40 have no alarm row and come back as -1.
    setJournal(sim, 4, 1, 44,
               {{{31, 9, 0, 0}, {32, 9, 0, 0}, {40, 9, 0, 0}, {0, 123, 0, 0}, {1, 5, 0, 60}}});
    // The simulator is asked for its version, so the test does not depend on a fixed one; the
    // number starts after the first three characters of the reply.
    const int version = std::stoi(sim.command("get 203").substr(3));
    PanelLinkState state;
    LockedLink link(state);
    const AlarmJournal journal = JournalReader(link).read(1);

    EXPECT_EQ(journal.operatingMinutes, 300);
    EXPECT_EQ(journal.firmwareVersion, version);
    EXPECT_EQ(journal.deviceAddress, 1);
    EXPECT_EQ(codes(journal), (std::vector<int>{31, -1, -1, 0, 1}));
    EXPECT_EQ(journal.entries[0].name, QStringLiteral("Пуска не будет"));
    EXPECT_EQ(journal.entries[3].valueText, QStringLiteral("12.3 А"));
    EXPECT_EQ(journal.entries[3].timeText, QStringLiteral("5 ч : 00 м"));
    EXPECT_EQ(journal.entries[4].valueText, QStringLiteral("5 "));
    EXPECT_EQ(journal.entries[4].timeText, QStringLiteral("4 ч : 00 м"));

    // One entry, the operating time and the version fail here. The remaining reads still have to
    // take place, so a failure costs its own value and does not end the sequence.
    FailingRegisters failing({JournalDecoding::entryRegister(3), 98, dll_nVerDevAdr});
    const AlarmJournal partly = JournalReader(failing).read(1);
    EXPECT_EQ(codes(partly), (std::vector<int>{31, -1, -1, -1, 1}));
    EXPECT_EQ(partly.operatingMinutes, 0);
    EXPECT_EQ(partly.firmwareVersion, 0);
    // An operating time that was not read counts as 0, so the entry's age of 60 gives 0 - 60 = -60
    // minutes.
    EXPECT_EQ(partly.entries[4].timeText, QStringLiteral("-1 ч : 00 м"));
}

// What a program that tells alarms apart across read-outs needs: each entry's place, raw value and moment,
// and which reads the relay answered.
TEST_F(JournalReaderOnRelay, TellsEachEntrysPlaceValueAndMomentAndWhatWasAnswered) {
    setJournal(sim, 2, 1, 44, {{{0, 123, 0, 60}, {32, 9, 0, 0}, {1, 5, 1, 2}, {2, 7, 0, 0}, {3, 8, 0, 0}}});
    PanelLinkState state;
    LockedLink link(state);
    const AlarmJournal journal = JournalReader(link).read(1);
    EXPECT_TRUE(journal.positionRead);
    EXPECT_TRUE(journal.operatingTimeRead);
    // Position 2 puts rings 3, 4, 0, 1, 2 into slots 0 to 4. Ring 0 happened at 300 - 60 = 240
    // minutes; ring 2 has an age of 1 * 256 + 2 = 258. Ring 1 holds code 32, which has no alarm
    // row: it counts as read, yet its code is -1 and its value and moment stay 0.
    const struct {
        int ring, code, raw, stamp;
    } expected[] = {{3, 2, 7, 300}, {4, 3, 8, 300}, {0, 0, 123, 240}, {1, -1, 0, 0}, {2, 1, 5, 300 - 258}};
    for (int i = 0; i < AlarmJournal::kEntries; ++i) {
        SCOPED_TRACE(i);
        const JournalEntry& entry = journal.entries[i];
        EXPECT_TRUE(entry.read);
        EXPECT_EQ(entry.ringPosition, expected[i].ring);
        EXPECT_EQ(entry.code, expected[i].code);
        EXPECT_EQ(entry.rawValue, expected[i].raw);
        EXPECT_EQ(entry.stampMinutes, expected[i].stamp);
    }

    // Without a position the reading starts at ring 1, which puts the failing ring 3 into slot 2.
    FailingRegisters failing({JournalDecoding::kPositionRegister, JournalDecoding::kOperatingTimeRegister,
                              JournalDecoding::entryRegister(3)});
    const AlarmJournal partly = JournalReader(failing).read(1);
    EXPECT_FALSE(partly.positionRead);
    EXPECT_FALSE(partly.operatingTimeRead);
    const std::array<bool, AlarmJournal::kEntries> answered{true, true, false, true, true}; // rings 1, 2, 3, 4, 0
    for (int i = 0; i < AlarmJournal::kEntries; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(partly.entries[i].read, answered[i]);
        // The ring position is filled in for the failed entry as well, so a caller can tell which
        // place is unknown.
        EXPECT_EQ(partly.entries[i].ringPosition, (i + 1) % AlarmJournal::kEntries);
    }
}

TEST_F(JournalReaderOnRelay, TimeIsTheOperatingTimeLessTheEntryAge) {
    // The ages are 0, 5, 125, 65 and 256 minutes against an operating time of 125. The last entry
    // is older than the operating time: 125 - 256 = -131, which splits into -2 hours and -11
    // minutes.
    setJournal(sim, 4, 0, 125, {{{0, 1, 0, 0}, {0, 1, 0, 5}, {0, 1, 0, 125}, {0, 1, 0, 65}, {0, 1, 1, 0}}});
    PanelLinkState state;
    LockedLink link(state);
    const AlarmJournal journal = JournalReader(link).read(1);
    const char* expected[] = {"2 ч : 05 м", "2 ч : 00 м", "0 ч : 00 м", "1 ч : 00 м", "-2 ч : -11 м"};
    for (int i = 0; i < AlarmJournal::kEntries; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(journal.entries[i].timeText, QString::fromUtf8(expected[i]));
    }
}

} // namespace

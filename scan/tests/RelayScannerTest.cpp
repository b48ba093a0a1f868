// The search over the configurator's link library against the relay simulator playing several relays.
#include "RelayScanner.h"
#include "ScanReport.h"
#include "SimulatorProcess.h"
#include "TarveskScanLink.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kLift = QStringLiteral("ВКП-417-01 (лифт)");
const QString kGeneral = QStringLiteral("ВКП-417");

// What one search left behind: the relays in the order they were reported, how it ended, and the
// done count of the last progress call, which stays 0 when there was none.
struct Search {
    std::vector<FoundRelay> found;
    RelayScanner::End end = RelayScanner::End::completed;
    std::size_t steps = 0;
};

Search search(const QString& port, const std::vector<ScanPlan::Step>& plan, bool firstOnly = false) {
    // Static, so the plugins are loaded once for all the tests of the process.
    static const RelayCatalog catalog = RelayCatalog::load(VKP_PLUGIN_DIR);
    TarveskScanLink link(port.toStdU16String());
    RelayScanner scanner(link, catalog);
    Search result;
    result.end = scanner.run(
        plan, 20ms, firstOnly, [&](const RelayScanner::Progress& p) { result.steps = p.done; },
        [&](const FoundRelay& relay) { result.found.push_back(relay); });
    return result;
}

TEST(RelayScanner, FindsEveryRelayOfTheLineAndTellsWhatItIs) {
    SimulatorProcess sim({"--link", "scan1", "--relay", "3:VKP417L:30", "--relay", "17:VKP417:30", "--relay",
                          "40:VKP417:24", "--relay", "41"});
    // Register 203 holds the firmware version. No model is expected for version 99, so address 41
    // must come back with its version but an empty model list, which is what makes it unsupported.
    ASSERT_EQ(sim.command("@41 set 203 99"), "ok");
    const Search result = search(sim.link(), ScanPlan::make({9600}, 1, 60));
    EXPECT_EQ(result.end, RelayScanner::End::completed);
    struct Expected {
        int address;
        int firmware;
        QStringList models;
    } expected[] = {{3, 30, {kLift}}, {17, 30, {kGeneral}}, {40, 24, {kGeneral}}, {41, 99, {}}};
    // Stops the test on a wrong count, since the loop below indexes found by the expected size.
    ASSERT_EQ(result.found.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].address);
        EXPECT_EQ(result.found[i].address, expected[i].address);
        EXPECT_EQ(result.found[i].baud, 9600u);
        EXPECT_EQ(result.found[i].firmware, expected[i].firmware);
        EXPECT_EQ(result.found[i].models, expected[i].models);
        EXPECT_EQ(result.found[i].supported(), !expected[i].models.isEmpty());
    }
}

TEST(RelayScanner, ADeviceWithoutTheVersionRegisterIsFoundButUnknown) {
    SimulatorProcess sim({"--link", "scan2", "--address", "5"});
    // Exception 2 is the Modbus code for an illegal data address. The device has answered, which
    // is enough to be found, but it gave no version, so firmware stays empty.
    ASSERT_EQ(sim.command("fault 203 exception 2"), "ok");
    const Search result = search(sim.link(), ScanPlan::make({9600}, 4, 6));
    ASSERT_EQ(result.found.size(), 1u);
    EXPECT_EQ(result.found[0].address, 5);
    EXPECT_FALSE(result.found[0].firmware.has_value());
    EXPECT_FALSE(result.found[0].supported());
}

TEST(RelayScanner, AnAddressIsReportedOnceAndFirstOnlyStopsAtTheFirst) {
    SimulatorProcess sim(
        {"--link", "scan3", "--relay", "2", "--relay", "9"}); // answers at any speed the client sets
    // The plan has 20 steps and both relays answer at both speeds, so reporting every answer would
    // give four entries instead of two.
    Search all = search(sim.link(), ScanPlan::make({9600, 19200}, 1, 10));
    ASSERT_EQ(all.found.size(), 2u);
    EXPECT_EQ(all.found[0].address, 2);
    EXPECT_EQ(all.found[1].address, 9);
    Search first = search(sim.link(), ScanPlan::make({9600, 19200}, 1, 10), true);
    ASSERT_EQ(first.found.size(), 1u);
    EXPECT_EQ(first.found[0].address, 2);
    // Relay 2 answers on the third step, after 9600/1 and 19200/1, so the last progress count
    // covers only the steps before the one that ended the search.
    EXPECT_EQ(first.steps, 2u) << "address 1 at both speeds, then 2";
}

TEST(RelayScanner, ALineAtAnUnusualSpeedIsFoundAtThatSpeedOnly) {
    // The simulated line is fixed at 14400, so the steps at 9600 and 19200 pass over address 7
    // without a find, and only the last speed of the list reports it.
    SimulatorProcess sim({"--link", "scan4", "--speed", "14400", "--relay", "7:VKP417"});
    const Search result = search(sim.link(), ScanPlan::make({9600, 19200, 14400}, 1, 10));
    ASSERT_EQ(result.found.size(), 1u);
    EXPECT_EQ(result.found[0].address, 7);
    EXPECT_EQ(result.found[0].baud, 14400u);
    EXPECT_EQ(result.found[0].models, QStringList{kGeneral});
}

TEST(RelayScanner, AMissingPortEndsTheSearchAtOnce) {
    const Search result = search("/nonexistent/ttyX", ScanPlan::make({9600}, 1, 247));
    // A port that cannot be opened is reported as portLost; the 247 addresses of the plan are not
    // tried in turn.
    EXPECT_EQ(result.end, RelayScanner::End::portLost);
    EXPECT_TRUE(result.found.empty());
}

// Each case gives the console line and the CSV row for the same relay. Several models are joined
// with " / "; the CSV field that then holds a comma and quotes is wrapped in quotes with the inner
// ones doubled. A missing version leaves its CSV field empty, and the last column is 1 only where
// a model is known.
TEST(ScanReport, WritesALineAndACsvRowPerDevice) {
    struct Case {
        FoundRelay relay;
        const char* line;
        const char* csv;
    } cases[] = {
        {{17, 9600, 30, {"ВКП-417-01 (лифт)"}},
         "адрес 17, 9600 бит/с: ВКП-417-01 (лифт), версия 30, поддерживается",
         "17,9600,ВКП-417-01 (лифт),30,1"},
        {{5, 19200, 30, {"A", "B, \"C\""}},
         "адрес 5, 19200 бит/с: A / B, \"C\", версия 30, поддерживается",
         "5,19200,\"A / B, \"\"C\"\"\",30,1"},
        {{200, 2400, 99, {}},
         "адрес 200, 2400 бит/с: неизвестная модель, версия 99, не поддерживается",
         "200,2400,,99,0"},
        {{1, 4800, std::nullopt, {}},
         "адрес 1, 4800 бит/с: устройство без регистра версии, не поддерживается",
         "1,4800,,,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ScanReport::line(c.relay), QString::fromUtf8(c.line));
        EXPECT_EQ(ScanReport::csvRow(c.relay), QString::fromUtf8(c.csv));
    }
}

} // namespace

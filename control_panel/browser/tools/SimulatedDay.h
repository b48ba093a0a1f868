#pragma once
// A day's recording of the simulated relay (scenario "alarms": start, run and stop cycles with overloads,
// sags, imbalance, earth faults and overheating), made as the panel makes it but without a line: the relay
// model answers the panel's own poll cycle in this process, its clock moved on with the cycles, and each
// second the archive record is taken from the panel's archive source. While the link is broken nothing
// answers: the records say so and keep the last values, and after the panel's grace the lost link is
// listed among the alarms.

#include "archive/ArchiveRecord.h"

#include <string>
#include <vector>

struct SimulatedDayPlan {
    // Seconds of the day [from, to) in which the relay does not answer.
    struct LinkBreak {
        int from;
        int to;
    };

    std::string pluginDir;
    int seconds = 86400; // records, one a second from midnight
    std::vector<LinkBreak> breaks = {{13 * 3600, 13 * 3600 + 20 * 60},
                                     {18 * 3600 + 42 * 60, 18 * 3600 + 43 * 60}};
    unsigned seed = 7;
};

class SimulatedDay {
public:
    // The records; empty when the relay's settings table cannot be read or the relay is not identified.
    static std::vector<_tagSTRUCT_DATA> record(const SimulatedDayPlan& plan);
};

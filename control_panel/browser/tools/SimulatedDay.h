#pragma once
// A day's recording of the simulated relay, polled through the panel link as the panel polls it: the
// relay runs in the simulator on a pseudo-terminal with its clock moved on by one second before each
// record, and each record is the decoded poll of that second (measurements, heating, temperatures, power,
// alarm word). Between lostFrom and lostTo seconds the record says the panel had no link and keeps the
// last values, as the archive writer does.

#include "archive/ArchiveRecord.h"

#include <string>
#include <vector>

struct SimulatedDayPlan {
    std::string pluginDir;
    int seconds = 86400; // records, one a second from midnight
    int lostFrom = 13 * 3600;
    int lostTo = 13 * 3600 + 20 * 60;
    unsigned seed = 7;
};

class SimulatedDay {
public:
    // The records; empty when the relay or the link could not be set up.
    static std::vector<_tagSTRUCT_DATA> record(const SimulatedDayPlan& plan);
};

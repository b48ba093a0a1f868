/*
 * Builds an archive record from the relay's shared state, fetching the reading once so that its
 * answered flag and its values belong together.
 */
#include "live/PanelArchiveSource.h"

#include <algorithm>

// The copy below has no bounds check, so both counts must agree.
static_assert(RelayReading::kValueCount == _tagSTRUCT_DATA::kValueCount);

ArchiveSnapshot PanelArchiveSource::snapshot() {
    const RelayReadingPtr reading = state_.reading();
    ArchiveSnapshot snapshot;
    snapshot.isConnected = state_.isConnected != 0 && reading->answered ? 1 : 0;
    snapshot.alarmMask = state_.alarmMask;
    std::copy(reading->values.begin(), reading->values.end(), snapshot.nValue);
    return snapshot;
}

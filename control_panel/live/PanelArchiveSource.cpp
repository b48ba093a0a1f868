#include "live/PanelArchiveSource.h"

#include <algorithm>

static_assert(RelayState::kMeasureCount == _tagSTRUCT_DATA::kValueCount);

ArchiveSnapshot PanelArchiveSource::snapshot() {
    ArchiveSnapshot snapshot;
    snapshot.isConnected = state_.isConnected;
    snapshot.alarmMask = state_.alarmMask;
    const RelayState::Measure measure = state_.measure();
    std::copy(measure.begin(), measure.end(), snapshot.nValue);
    return snapshot;
}

#pragma once
// The archive writer's view of the live link: the connected flag, the listed alarms and the poll record
// that last completed, copied whole (never half a cycle).

#include "IArchiveSource.h"
#include "live/RelayState.h"

class PanelArchiveSource : public IArchiveSource {
public:
    explicit PanelArchiveSource(const RelayState& state) : state_(state) {}

    ArchiveSnapshot snapshot() override;

private:
    const RelayState& state_;
};

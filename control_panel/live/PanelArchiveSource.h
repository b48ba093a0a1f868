#pragma once
// The archive writer's view of the live link: the connected flag, the listed alarms and the values of the
// reading that last completed (never half a cycle). The record is marked connected only while connected and
// when that reading's cycle was answered: never a record of zeros before the first answer, nor old values
// of a cycle whose requests all failed.

#include "archive/IArchiveSource.h"
#include "live/RelayState.h"

class PanelArchiveSource : public IArchiveSource {
public:
    explicit PanelArchiveSource(const RelayState& state) : state_(state) {}

    ArchiveSnapshot snapshot() override;

private:
    const RelayState& state_;
};

#pragma once
// The panel's line and the one relay it serves: the owner of the line (by default the link library's port
// of the process) and the relay's shared values.

#include "live/ExportedLink.h"
#include "live/LinkOwner.h"
#include "live/RelayState.h"

class PanelLinkState : public LinkOwner, public RelayState {
public:
    explicit PanelLinkState(IRelayLink& link = ExportedLink::process()) : LinkOwner(link) {}
};

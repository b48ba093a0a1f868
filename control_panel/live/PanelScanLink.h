#pragma once

#include "live/LockedLink.h"
#include "ScanLink.h"

#include <string>

// The search of a line over the panel's own link, through LockedLink like every other call; for the
// settings window while the panel is not connected. The panel's link runs at 9600 and 19200 bit/s only.
class PanelScanLink : public ScanLink {
public:
    struct Line {
        std::int32_t dataBits = 0; // the link library's indexes
        std::int32_t parity = 0;
        std::int32_t stopBits = 0;
    };

    PanelScanLink(LinkOwner& owner, std::u16string port, Line line)
        : link_(owner), port_(std::move(port)), line_(line) {}
    ~PanelScanLink() override { close(); }

    bool open(std::uint32_t baud) override;
    Answer read(int address, int reg, std::chrono::milliseconds budget) override;
    void close() override { link_.close(); }
    void abort() override { link_.cutShort(); }

private:
    LockedLink link_;
    std::u16string port_;
    Line line_;
};

#pragma once

#include "ScanLink.h"

#include <string>

// The search through the configurator's link library: one port per process, the probe read that counts
// its own silent wait as the quiet line the next request needs.
class TarveskScanLink : public ScanLink {
public:
    explicit TarveskScanLink(std::u16string port) : port_(std::move(port)) {}
    ~TarveskScanLink() override { close(); }

    // The library's speed code for `baud`, or none for a speed it does not have.
    static bool speedCode(std::uint32_t baud, std::uint32_t& code);

    bool open(std::uint32_t baud) override;
    // Why the last open failed (an errno, as the library leaves it); 0 after one that succeeded.
    int openError() const { return openError_; }
    Answer read(int address, int reg, std::chrono::milliseconds budget) override;
    void close() override;
    void abort() override;

private:
    std::u16string port_;
    int openError_ = 0;
};

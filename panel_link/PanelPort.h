#pragma once

#include "ComErrorBox.h"
#include "LineIndexes.h"
#include "PortLine.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// The port of the panel link: a serial line opened with the relay's line settings, or a network gateway
// ("rtu+tcp://HOST:PORT", "tcp://HOST:PORT"), whose line settings are the gateway's own and are ignored.
// Failed steps of the opening show the "Ошибка COM" box and give 0 (device did not open) or -1 (a setting
// was refused). Each port chooses its own kind, so several ports can live in one process.
class PanelPort {
public:
    // Device path limit in UTF-16 units, terminator included.
    static constexpr std::size_t kMaxDevicePathUnits = 260;
    static constexpr std::uint32_t kDefaultBudget = 50;

    explicit PanelPort(const ComErrorBox& box) : box_(box) {}

    std::int32_t open(std::u16string_view portName, const LineIndexes& indexes);
    // A flag that, set from another thread, ends a network connection attempt in progress.
    void watch(const std::atomic<bool>& stop) { line_.watch(stop); }
    // Closes and opens again with the name and indexes of the last open; 0 when nothing is open.
    std::int32_t reOpen();
    void close() { line_.close(); }
    bool isOpen() const { return line_.isOpen(); }
    LinkTransport& line() { return line_.transport(); }

    // Milliseconds a read (function 03) and a write (function 06) wait for their reply.
    void setBudgets(std::uint32_t read, std::uint32_t write) {
        readBudget_ = read;
        writeBudget_ = write;
    }
    std::uint32_t readBudget() const { return readBudget_; }
    std::uint32_t writeBudget() const { return writeBudget_; }

    // Whether each open turns on the kernel's RS-485 mode. A driver without it is told once in the box, with
    // its error, after this call; the port stays open without it.
    void setRs485Mode(bool on) {
        if (on && !rs485_)
            rs485Told_ = false;
        rs485_ = on;
    }

    // Whether the device path formed from `portName` fits the limit.
    static bool devicePathFits(std::u16string_view portName);

private:
    const ComErrorBox& box_;
    PortLine line_;
    PortName portName_{std::u16string_view()};
    LineIndexes indexes_;
    std::uint32_t readBudget_ = kDefaultBudget;
    std::uint32_t writeBudget_ = kDefaultBudget;
    bool rs485_ = false;
    bool rs485Told_ = false;

    // Opens the device the stored port name stands for; 0 or errno.
    int openDevice();
    std::int32_t openSerial();
    std::int32_t openGateway();
    std::int32_t refuse(std::u16string_view step, int errorCode);
    void turnOnRs485();
};

#pragma once

#include <chrono>
#include <cstdint>

// What a search of the line needs of a link: the port at one speed, and one read of one register at one
// address within a budget. Written once for every link the programs have.
class ScanLink {
public:
    enum class Outcome {
        value,     // a reply with the register's value
        exception, // a device answered, with an exception
        silence,   // nothing came within the budget
        noise,     // bytes came, but no reply to this request (another slave, a bad CRC, a broken frame)
        portLost,  // the port is closed, could not be opened or the search was cut short
    };
    struct Answer {
        Outcome outcome = Outcome::silence;
        std::uint16_t value = 0;
    };

    virtual ~ScanLink() = default;
    // (Re)opens the port at `baud`; false when it cannot.
    virtual bool open(std::uint32_t baud) = 0;
    virtual Answer read(int address, int reg, std::chrono::milliseconds budget) = 0;
    virtual void close() = 0;
    // From any thread: the read in progress and every later one end as portLost until the next open.
    virtual void abort() = 0;
};

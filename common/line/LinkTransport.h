#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

// What a Modbus master needs of its link, whether a serial line or a network gateway: send one RTU request
// frame, collect the reply bytes in RTU form, wait in short steps, and drop what came too late. Every
// operation reports failure through its result and never throws.
class LinkTransport {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~LinkTransport() = default;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Sends one RTU frame (address, PDU, CRC); returns the count of its bytes sent (less on failure).
    virtual std::size_t write(const std::uint8_t* data, std::size_t length) = 0;
    // Reply bytes ready to be read, or -1 when the query fails.
    virtual int bytesWaiting() = 0;
    // Reads at most `max` bytes that are ready; returns the count, 0 when none, -1 on failure.
    virtual long readAvailable(std::uint8_t* buffer, std::size_t max) = 0;
    virtual bool discardQueues() = 0;
    // True when the link noticed damaged characters since the last query.
    virtual bool lineErrorSinceLastCheck() = 0;

    // Time `bytes` characters take on the wire.
    virtual std::chrono::microseconds wireTime(std::size_t bytes) const = 0;
    // End of the wait for a reply to a request of `requestBytes` just written: `budgetMs` milliseconds
    // counted from when the request has left.
    virtual Clock::time_point replyDeadline(std::size_t requestBytes, std::uint32_t budgetMs) const = 0;
    // One wait step: sleeps up to the link's step (1 ms on a serial line), never past `deadline`, ending early
    // when input arrives.
    virtual void waitStep(Clock::time_point deadline) const = 0;
    // Waits until input arrives or `deadline` has come, in one sleep where the link can (a serial line);
    // true when input arrived.
    virtual bool waitForInputUntil(Clock::time_point deadline);

    // After a request went unanswered: reads and drops input until the link has been quiet for `quiet`, or
    // `limit` has passed, then discards the queues, so that a reply still on its way to the earlier request
    // cannot meet the next one. Ends within one wait step once `stop` is set from another thread.
    virtual void dropUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit,
                                const std::atomic<bool>& stop);
    // Each reply names the request it answers (a Modbus TCP transaction id), so a late reply never passes for
    // the answer to a later request.
    virtual bool repliesNameTheirRequest() const { return false; }
    // When dropUntilQuiet() last dropped input (the epoch when it never did).
    Clock::time_point lastDropped() const { return lastDropped_; }

protected:
    // Sleeps up to `step`, never past `deadline`, ending early when `fd` has input (a negative `fd`: sleeps).
    // False only when the step ended without input on `fd` (a connection that ended counts as input).
    static bool waitForInput(int fd, Clock::time_point deadline,
                             std::chrono::milliseconds step = std::chrono::milliseconds(1));

private:
    Clock::time_point lastDropped_{};
};

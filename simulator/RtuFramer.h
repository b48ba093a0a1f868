#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Cuts the byte stream from the master into RTU frames. On a pseudo-terminal the bytes of one write
// arrive together, so a complete request of fixed length (functions 03 and 06) is a frame at once;
// anything else is a frame once the line has been quiet for the gap. A frame longer than any RTU frame
// is dropped. With a pause limit (a paced line) a frame that pauses longer between two characters has
// broken off: it waits for the gap like any other and is marked broken.
class RtuFramer {
public:
    using Clock = std::chrono::steady_clock;
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::size_t kMaxFrame = 256;

    explicit RtuFramer(Clock::duration gap = std::chrono::milliseconds(10)) : gap_(gap) {}

    // The quiet time that ends a frame; on a slow line it must outlast the pause between two characters.
    void setGap(Clock::duration gap) { gap_ = gap; }
    // The longest pause between two characters of a frame; zero: any pause shorter than the gap.
    void setPauseLimit(Clock::duration limit) { pauseLimit_ = limit; }

    void push(const std::uint8_t* data, std::size_t length, Clock::time_point now);
    // The next frame that is complete at `now`, if any.
    std::optional<Bytes> take(Clock::time_point now);
    // When the last byte of the frame last taken arrived.
    Clock::time_point endedAt() const { return ended_; }
    // True when the frame last taken paused longer than the pause limit inside.
    bool brokenOff() const { return brokenOff_; }
    // The length of a run of bytes dropped as too long that ended by the last take(), once; 0 when none.
    std::size_t takeTooLong();
    // When the bytes waiting now will count as a frame; none while nothing waits.
    std::optional<Clock::time_point> deadline() const;

private:
    Clock::duration gap_;
    Clock::duration pauseLimit_{};
    Bytes pending_;
    std::vector<Clock::time_point> arrivals_; // of each pending byte
    Clock::time_point lastByte_{};
    Clock::time_point ended_{};
    bool broken_ = false; // the pending bytes paused too long
    bool brokenOff_ = false;
    bool overflow_ = false;
    std::size_t runLength_ = 0; // bytes of the present run while it is too long
    std::size_t tooLong_ = 0;
};

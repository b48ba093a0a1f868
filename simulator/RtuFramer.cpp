/*
 * Collects incoming bytes with their arrival times and cuts them into frames. push() stores bytes
 * and notes pauses and overlong runs; take() returns a complete read or write request at once, or
 * everything pending after the quiet gap. Call take() until it returns nothing, because one push
 * may hold several requests.
 */
#include "RtuFramer.h"

#include "ModbusCrc.h"

#include <utility>

namespace {

constexpr std::size_t kFixedRequest = 8;

// The CRC must match as well, so a longer frame that merely has 03 or 06 as its second byte is
// left to the gap.
bool fixedRequestAtFront(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kFixedRequest || (bytes[1] != 0x03 && bytes[1] != 0x06))
        return false;
    std::uint16_t crc = modbusCrc(bytes.data(), kFixedRequest - 2);
    return bytes[6] == (crc & 0xFF) && bytes[7] == (crc >> 8);
}

} // namespace

void RtuFramer::push(const std::uint8_t* data, std::size_t length, Clock::time_point now) {
    if (length == 0)
        return;
    // Has to run before lastByte_ is updated, as it measures the pause before the new bytes.
    if (!pending_.empty() && pauseLimit_ > Clock::duration::zero() && now - lastByte_ > pauseLimit_)
        broken_ = true;
    lastByte_ = now;
    // Once a run is too long its bytes are only counted, until a quiet gap ends it.
    if (overflow_) {
        runLength_ += length;
        return;
    }
    pending_.insert(pending_.end(), data, data + length);
    arrivals_.insert(arrivals_.end(), length, now);
    if (pending_.size() > kMaxFrame) {
        runLength_ = pending_.size();
        pending_.clear();
        arrivals_.clear();
        overflow_ = true; // the rest of this run of bytes is dropped too
    }
}

std::optional<RtuFramer::Bytes> RtuFramer::take(Clock::time_point now) {
    // After a long pause the quick path is closed, even if the bytes would make a valid request.
    if (!broken_ && fixedRequestAtFront(pending_)) {
        ended_ = arrivals_[kFixedRequest - 1];
        brokenOff_ = false;
        // Bytes beyond the eighth stay pending with their arrival times, ready for the next call.
        Bytes frame(pending_.begin(), pending_.begin() + kFixedRequest);
        pending_.erase(pending_.begin(), pending_.begin() + kFixedRequest);
        arrivals_.erase(arrivals_.begin(), arrivals_.begin() + kFixedRequest);
        return frame;
    }
    if ((pending_.empty() && !overflow_) || now - lastByte_ < gap_)
        return std::nullopt;
    ended_ = lastByte_;
    brokenOff_ = std::exchange(broken_, false);
    if (overflow_)
        tooLong_ = std::exchange(runLength_, 0);
    overflow_ = false;
    Bytes frame;
    frame.swap(pending_);
    arrivals_.clear();
    // A dropped run leaves no bytes to return, only its length for takeTooLong().
    if (frame.empty())
        return std::nullopt;
    return frame;
}

std::size_t RtuFramer::takeTooLong() { return std::exchange(tooLong_, 0); }

std::optional<RtuFramer::Clock::time_point> RtuFramer::deadline() const {
    if (pending_.empty() && !overflow_)
        return std::nullopt;
    return lastByte_ + gap_;
}

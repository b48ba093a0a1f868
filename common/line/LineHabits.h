#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// What a Modbus master learns of its line from the bytes that come back: whether the line brings back a copy
// of every request (a two-wire RS-485 adapter that hears its own sending), whether its bytes come faster than
// its set speed can carry them (a USB CDC device, a pseudo-terminal bridged to a network), and how late the
// replies that missed their budget came. Pure logic; the master feeds it and asks it.
class LineHabits {
public:
    // A line carries one character a character time. Bytes present `elapsed` after the request began to be
    // written, more than that allows with a margin of kSlackCharacters, came faster than the set speed: from
    // then on the line counts as fast. A gateway has no character time and never counts as fast.
    void noteArrival(std::size_t bytes, std::chrono::nanoseconds elapsed, std::chrono::nanoseconds characterTime);
    // A reply came whole no sooner than its and its request's wire time after the request began to be
    // written: the line may be paced at its speed (a late relay on a fast line looks the same, so only a burst
    // counts as proof, of a fast line).
    void noteWholeReply(std::size_t bytes, std::chrono::nanoseconds elapsed, std::chrono::nanoseconds characterTime);
    bool fasterThanItsSpeed() const { return pace_ == Pace::fast; }
    // The wait for a reply may sleep through its wire time only where the line runs at its set speed.
    bool sleepsThroughWireTime() const { return !fasterThanItsSpeed(); }
    // Seen to run at its speed and never faster: bytes that come before a reply can have begun are no reply.
    bool pacedAtItsSpeed() const { return pace_ == Pace::paced; }
    // The most bytes a line at its set speed can have brought `elapsed` after the request began to be written.
    static std::size_t mostBytesAtSpeed(std::chrono::nanoseconds elapsed, std::chrono::nanoseconds characterTime);

    // The line brought back a copy of a request: of a read (no relay answers a read with its request), or of
    // a write twice (the echo, then the relay's reply).
    void noteEcho() { echoes_ = true; }
    bool echoes() const { return echoes_; }

    // Bytes that came `lateness` after a request that went unanswered.
    void noteLateness(std::chrono::milliseconds lateness);
    // How long the line must stay quiet after an unanswered request of `budgetMs` before the next request:
    // two budgets, or the longest lateness seen if that is longer, at most kLimitBudgets budgets.
    std::chrono::milliseconds quietAfterUnanswered(std::uint32_t budgetMs) const;
    static std::chrono::milliseconds limitAfterUnanswered(std::uint32_t budgetMs);

    static constexpr std::size_t kSlackCharacters = 2;
    static constexpr int kQuietBudgets = 2;
    static constexpr int kLimitBudgets = 8;

private:
    enum class Pace { unknown, paced, fast } pace_ = Pace::unknown;
    bool echoes_ = false;
    std::chrono::milliseconds longestLateness_{0};
};

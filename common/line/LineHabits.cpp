/*
 * Judges a line's pace by setting the bytes received against the characters that fit into the
 * elapsed time. A paced line can still turn fast, but nothing here leads back from fast.
 */
#include "LineHabits.h"

#include <algorithm>

std::size_t LineHabits::mostBytesAtSpeed(std::chrono::nanoseconds elapsed, std::chrono::nanoseconds characterTime) {
    // A negative elapsed time gives 0 instead of wrapping. characterTime must not be zero; the
    // callers below test that first.
    return static_cast<std::size_t>(std::max<std::int64_t>(elapsed / characterTime, 0));
}

void LineHabits::noteArrival(std::size_t bytes, std::chrono::nanoseconds elapsed,
                             std::chrono::nanoseconds characterTime) {
    // With 1 ms a character, 10 ms allow 10 bytes plus 2 of slack: 13 prove a fast line.
    if (characterTime.count() > 0 && bytes > mostBytesAtSpeed(elapsed, characterTime) + kSlackCharacters)
        pace_ = Pace::fast;
}

void LineHabits::noteWholeReply(std::size_t bytes, std::chrono::nanoseconds elapsed,
                                std::chrono::nanoseconds characterTime) {
    noteArrival(bytes, elapsed, characterTime);
    if (pace_ == Pace::unknown && characterTime.count() > 0 && mostBytesAtSpeed(elapsed, characterTime) >= bytes)
        pace_ = Pace::paced;
}

void LineHabits::noteLateness(std::chrono::milliseconds lateness) {
    longestLateness_ = std::max(longestLateness_, lateness);
}

std::chrono::milliseconds LineHabits::limitAfterUnanswered(std::uint32_t budgetMs) {
    return std::chrono::milliseconds(std::int64_t{kLimitBudgets} * budgetMs);
}

std::chrono::milliseconds LineHabits::quietAfterUnanswered(std::uint32_t budgetMs) const {
    const std::chrono::milliseconds twoBudgets(std::int64_t{kQuietBudgets} * budgetMs);
    // For a budget of 100 ms, a longest lateness of 50 gives 200 ms, 300 gives 300, and 1000 is
    // cut to 800.
    return std::min(std::max(twoBudgets, longestLateness_), limitAfterUnanswered(budgetMs));
}

#pragma once
// A point in time to wait until, on the monotonic clock, so that a change of the wall
// clock neither stretches nor cuts a wait.

#include <algorithm>
#include <chrono>
#include <climits>

namespace zek::serial {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(std::chrono::milliseconds fromNow) : end_(Clock::now() + fromNow) {}

    bool Passed() const { return Clock::now() >= end_; }
    // Rounded up, so that a wait of this length never ends before the deadline;
    // clamped to what poll() accepts.
    int MillisecondsLeft() const {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
    }

private:
    Clock::time_point end_;
};

}  // namespace zek::serial

#pragma once

#include <chrono>

namespace zek::alarm {

// Alarms count time on a clock that never jumps: a change of the computer's time or zone must
// neither raise nor swallow an alarm. The caller reads it and passes it in, so the alarms can
// be fed any time (a test's, a replay's).
using AlarmClock = std::chrono::steady_clock;
using AlarmTime = AlarmClock::time_point;

}  // namespace zek::alarm

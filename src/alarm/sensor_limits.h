#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "alarm/alarm_event.h"

namespace zek::alarm {

inline constexpr double kDefaultHysteresis = 0.5;  // °C
inline constexpr double kDefaultDelaySeconds = 0.0;

// The range a sensor should stay in, in °C: either end may be missing; a sensor with neither
// is not watched at all.
struct SensorLimits {
    std::optional<double> low;
    std::optional<double> high;
    // How far back past a limit a value must come before its alarm ends.
    double hysteresis = kDefaultHysteresis;
    // How long a value must stay past a limit before its alarm starts.
    double delaySeconds = kDefaultDelaySeconds;

    bool WatchesAnything() const { return low.has_value() || high.has_value(); }

    friend bool operator==(const SensorLimits& a, const SensorLimits& b) {
        return a.low == b.low && a.high == b.high && a.hysteresis == b.hysteresis &&
               a.delaySeconds == b.delaySeconds;
    }
};

// Which limit `value` is past, strictly: Over above `high`, Under below `low`; nothing inside
// the range. The table's cell colours use it as it is; the alarms add the delay and hysteresis.
std::optional<AlarmKind> PastLimit(const SensorLimits& limits, double value);

// The field of the limits a problem belongs to, so that it can be told next to it.
enum class LimitsField { Low, High, Hysteresis, Delay };

enum class LimitsProblem {
    LowNotANumber,
    HighNotANumber,
    LowNotBelowHigh,
    HysteresisNotANumber,
    HysteresisNegative,
    HysteresisNotBelowRange,  // not smaller than high - low
    DelayNotANumber,
    DelayNegative,
};

// Everything wrong with the limits, each problem once; empty when they can be used.
std::vector<LimitsProblem> FindLimitsProblems(const SensorLimits& limits);

LimitsField FieldOf(LimitsProblem problem);
// What the user reads next to the field.
std::string_view ProblemText(LimitsProblem problem);

}  // namespace zek::alarm

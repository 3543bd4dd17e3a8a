/*
 * Compares a reading with a sensor's limits, and checks a set of limits before it is used.
 * FindLimitsProblems collects the problems in the order low, high, hysteresis, delay; FieldOf and
 * ProblemText then turn one problem into the field it belongs to and its Polish text. PastLimit
 * checks nothing itself: a NaN limit makes its comparison false, so that end never reports.
 */
#include "alarm/sensor_limits.h"

#include <cmath>

namespace zek::alarm {

// With low 2 and high 8, a value of 8.0 gives nothing and 8.1 gives Over. The high end is tested
// first, so it wins if the ends are crossed.
std::optional<AlarmKind> PastLimit(const SensorLimits& limits, double value) {
    if (limits.high && value > *limits.high) return AlarmKind::Over;
    if (limits.low && value < *limits.low) return AlarmKind::Under;
    return std::nullopt;
}

std::vector<LimitsProblem> FindLimitsProblems(const SensorLimits& limits) {
    std::vector<LimitsProblem> problems;
    // Infinity and NaN compare in ways that would make every check below pass or fail alike.
    const bool lowOk = !limits.low || std::isfinite(*limits.low);
    // A missing limit counts as fine here.
    const bool highOk = !limits.high || std::isfinite(*limits.high);
    const bool hysteresisOk = std::isfinite(limits.hysteresis);
    if (!lowOk) problems.push_back(LimitsProblem::LowNotANumber);
    if (!highOk) problems.push_back(LimitsProblem::HighNotANumber);
    // False when an end is missing or not finite, so a bad limit is reported once and not again as
    // a wrong range.
    const bool bothEnds = limits.low && limits.high && lowOk && highOk;
    // Equal ends are refused too.
    if (bothEnds && !(*limits.low < *limits.high)) {
        problems.push_back(LimitsProblem::LowNotBelowHigh);
    }
    // At most one hysteresis problem is reported. With low 2 and high 8, a hysteresis of 6 is a
    // problem and 5.9 is not.
    if (!hysteresisOk) {
        problems.push_back(LimitsProblem::HysteresisNotANumber);
    } else if (limits.hysteresis < 0) {
        problems.push_back(LimitsProblem::HysteresisNegative);
    } else if (bothEnds && *limits.low < *limits.high &&
               !(limits.hysteresis < *limits.high - *limits.low)) {
        // Otherwise an alarm at one end could only end past the other end's limit.
        problems.push_back(LimitsProblem::HysteresisNotBelowRange);
    }
    if (!std::isfinite(limits.delaySeconds)) {
        problems.push_back(LimitsProblem::DelayNotANumber);
    } else if (limits.delaySeconds < 0) {
        problems.push_back(LimitsProblem::DelayNegative);
    }
    return problems;
}

LimitsField FieldOf(LimitsProblem problem) {
    switch (problem) {
        case LimitsProblem::LowNotANumber:
            return LimitsField::Low;
        case LimitsProblem::HighNotANumber:
        case LimitsProblem::LowNotBelowHigh:
            // Crossed ends are told at the high field, to match their text, which speaks of the
            // upper limit.
            return LimitsField::High;
        case LimitsProblem::HysteresisNotANumber:
        case LimitsProblem::HysteresisNegative:
        case LimitsProblem::HysteresisNotBelowRange:
            return LimitsField::Hysteresis;
        case LimitsProblem::DelayNotANumber:
        case LimitsProblem::DelayNegative:
            return LimitsField::Delay;
    }
    // Reached only by a value that is none of the enumerators.
    return LimitsField::Low;
}

std::string_view ProblemText(LimitsProblem problem) {
    switch (problem) {
        case LimitsProblem::LowNotANumber:
        case LimitsProblem::HighNotANumber:
        case LimitsProblem::HysteresisNotANumber:
        case LimitsProblem::DelayNotANumber:
            return "to nie jest liczba";
        case LimitsProblem::LowNotBelowHigh:
            return "górna granica musi być wyższa od dolnej";
        case LimitsProblem::HysteresisNegative:
            return "histereza nie może być ujemna";
        case LimitsProblem::HysteresisNotBelowRange:
            return "histereza musi być mniejsza niż różnica granic";
        case LimitsProblem::DelayNegative:
            return "opóźnienie nie może być ujemne";
    }
    return {};
}

}  // namespace zek::alarm

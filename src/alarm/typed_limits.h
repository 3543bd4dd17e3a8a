#pragma once

#include <string>
#include <string_view>

#include "alarm/sensor_limits.h"

namespace zek::alarm {

// The limits as a user types them, one text per field, a comma or a point as the decimal mark.
struct TypedLimits {
    std::string low;
    std::string high;
    std::string hysteresis;
    std::string delay;
};

// Empty low or high: no such limit; empty hysteresis or delay: its default. A text that is not
// a number reads as NaN, so that FindLimitsProblems names it for its field.
SensorLimits ReadTypedLimits(const TypedLimits& typed);

// The limits in the fields' own words, with a decimal comma; no limit is an empty field.
TypedLimits TypeLimits(const SensorLimits& limits);

}  // namespace zek::alarm

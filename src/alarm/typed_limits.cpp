/*
 * Turns the four typed texts into SensorLimits and back, one helper for each direction. Nothing is
 * rejected here: an unreadable text travels on as NaN.
 */
#include "alarm/typed_limits.h"

#include <limits>
#include <optional>

#include "alarm/decimal_text.h"

namespace zek::alarm {
namespace {

constexpr char kTypedDecimalMark = ',';

std::optional<double> ReadField(std::string_view text, std::optional<double> ifEmpty) {
    // A text of spaces and tabs alone counts as empty, not as a bad number.
    if (text.find_first_not_of(" \t") == std::string_view::npos) return ifEmpty;
    return ReadTypedNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

std::string TypeValue(std::optional<double> value) {
    return value ? DecimalText(*value, kTypedDecimalMark) : std::string();
}

}  // namespace

SensorLimits ReadTypedLimits(const TypedLimits& typed) {
    SensorLimits limits;
    limits.low = ReadField(typed.low, std::nullopt);
    limits.high = ReadField(typed.high, std::nullopt);
    // The dereference relies on the default passed in: with it ReadField returns the default, a
    // number or NaN, but never nothing.
    limits.hysteresis = *ReadField(typed.hysteresis, kDefaultHysteresis);
    limits.delaySeconds = *ReadField(typed.delay, kDefaultDelaySeconds);
    return limits;
}

TypedLimits TypeLimits(const SensorLimits& limits) {
    return {TypeValue(limits.low), TypeValue(limits.high), TypeValue(limits.hysteresis),
            TypeValue(limits.delaySeconds)};
}

}  // namespace zek::alarm

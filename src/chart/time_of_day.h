#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "measure/record_labels.h"

namespace zek::chart {

inline constexpr int kSecondsPerMinute = 60;
inline constexpr int kMinutesPerHour = 60;
inline constexpr int kSecondsPerHour = kMinutesPerHour * kSecondsPerMinute;
inline constexpr int kSecondsPerDay = 24 * kSecondsPerHour;

// The label of a record's time, its second field; the table's time cell begins with it.
inline constexpr std::string_view kTimeLabel = measure::recordLabels[1];

// The seconds since midnight that a time text, the text after kTimeLabel, gives, or nothing.
//
// The thermometer writes "hh:mm:ss"; white space before it is skipped, the hours may have one
// digit or two, minutes and seconds have two and are below 60, and the text ends there or at
// white space (a hand edit may have joined several fields into one cell). Hours up to 99 are
// taken as they are, so a device counting from its start still gives a time past a day.
std::optional<std::int32_t> ReadTimeText(std::string_view text);

}  // namespace zek::chart

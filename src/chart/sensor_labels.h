#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zek::chart {

inline constexpr std::size_t kSensorCount = 8;
// Every sensor label has this length; the value text starts right after it.
inline constexpr std::size_t kSensorLabelLength = 3;

// The label that introduces sensor n's temperature in a cell text. A cell
// holds its sensor's value as the text after the label, wherever it stands.
inline constexpr std::array<std::string_view, kSensorCount> sensorLabels = {
    "T1=", "T2=", "T3=", "T4=", "T5=", "T6=", "T7=", "T8="};

// A cell without this character holds no temperature at all.
inline constexpr char kValueMark = '=';

// Every label ends with the value mark, so a cell's labels can be found
// from its value marks alone.
constexpr bool EveryLabelEndsWithTheValueMark() {
    for (const std::string_view label : sensorLabels) {
        if (label.size() != kSensorLabelLength || label.back() != kValueMark) {
            return false;
        }
    }
    return true;
}
static_assert(EveryLabelEndsWithTheValueMark());

}  // namespace zek::chart

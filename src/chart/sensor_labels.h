#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "measure/record_labels.h"

namespace zek::chart {

using measure::kSensorCount;
// Every sensor label has this length; the value text starts right after it.
inline constexpr std::size_t kSensorLabelLength = 3;

// The label that introduces sensor n's temperature in a cell text: the record's field label
// of that sensor. A cell holds its sensor's value as the text after the label, wherever it
// stands.
inline constexpr std::array<std::string_view, kSensorCount> sensorLabels = [] {
    std::array<std::string_view, kSensorCount> labels{};
    for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
        labels[sensor] = measure::recordLabels[measure::kFirstSensorColumn + sensor];
    }
    return labels;
}();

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

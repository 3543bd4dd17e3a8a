#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "measure/record_labels.h"

namespace zek::alarm {

// The user's names of the sensors, T1 first; an empty name is none.
using SensorNames = std::array<std::string, measure::kSensorCount>;

// "T3" for sensor 2: its label in the record without the '='.
inline std::string_view SensorLabel(std::size_t sensor) {
    const std::string_view label = measure::recordLabels[measure::kFirstSensorColumn + sensor];
    return label.substr(0, label.size() - 1);
}

}  // namespace zek::alarm

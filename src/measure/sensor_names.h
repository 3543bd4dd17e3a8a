#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "measure/record_labels.h"

namespace zek::measure {

// The user's name of each sensor (UTF-8), such as the probe's place; empty: no name. Every
// place that names a sensor shows it beside the sensor's number.
using SensorNames = std::array<std::string, kSensorCount>;

// The longest name, in characters.
inline constexpr std::size_t kMaxSensorNameLength = 32;

}  // namespace zek::measure

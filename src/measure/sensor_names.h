#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "measure/record_labels.h"

namespace zek::measure {

// The user's name of each sensor (UTF-8), such as the probe's place; empty: no name. Every
// place that names a sensor shows it beside the sensor's number.
using SensorNames = std::array<std::string, kSensorCount>;

// The longest name, in characters.
inline constexpr std::size_t kMaxSensorNameLength = 32;

// "T3": sensor 2 (counted from 0) as the thermometer's records label it.
std::string SensorTag(std::size_t sensor);

// `base` alone for a sensor without a name, else `base`, `separator` and the name:
// ("T3", " — ", "Piec") gives "T3 — Piec".
std::string WithName(std::string_view base, std::string_view separator, std::string_view name);

}  // namespace zek::measure

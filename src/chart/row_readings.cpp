#include "chart/row_readings.h"

#include <array>
#include <cstddef>
#include <optional>

#include "chart/cell_value.h"
#include "chart/sensor_labels.h"

namespace zek::chart {

void RowReadings::AddCell(std::string_view cellText) {
    // Where each label first occurs. Labels end with the value mark, so only
    // the bytes before each mark need comparing: one pass over the cell
    // instead of a search per label.
    constexpr std::size_t kAbsent = std::string_view::npos;
    std::array<std::size_t, kSensorCount> labelStart;
    labelStart.fill(kAbsent);
    bool anyLabel = false;
    for (std::size_t mark = cellText.find(kValueMark); mark != kAbsent;
         mark = cellText.find(kValueMark, mark + 1)) {
        if (mark + 1 < kSensorLabelLength) {
            continue;
        }
        const std::size_t start = mark + 1 - kSensorLabelLength;
        const std::string_view candidate = cellText.substr(start, kSensorLabelLength);
        for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
            if (labelStart[sensor] == kAbsent && candidate == sensorLabels[sensor]) {
                labelStart[sensor] = start;
                anyLabel = true;
            }
        }
    }
    if (!anyLabel) {
        return;
    }
    if (readings_.empty()) {
        // A full row holds one reading per sensor: one allocation serves it.
        readings_.reserve(kSensorCount);
    }
    for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
        if (labelStart[sensor] == kAbsent) {
            continue;
        }
        const std::optional<double> value =
            ReadValueText(cellText.substr(labelStart[sensor] + kSensorLabelLength));
        readings_.push_back(
            {value.value_or(0.0), static_cast<std::uint8_t>(sensor), value.has_value()});
    }
}

std::optional<double> RowReadings::ValueOf(int sensor) const {
    for (const SensorReading& reading : readings_) {
        if (reading.sensor == sensor) {
            return reading.accepted ? std::optional<double>(reading.value) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace zek::chart

#include "chart/row_readings.h"

#include <array>
#include <cstddef>
#include <optional>

#include "chart/cell_value.h"
#include "chart/sensor_labels.h"
#include "chart/time_of_day.h"

namespace zek::chart {
namespace {

// Whether `start`, the bytes before a value mark, begin sensor label `sensor`; compared byte by
// byte, as a library comparison call costs more than these few bytes.
bool SameLabelStart(std::string_view start, std::size_t sensor) {
    const std::string_view label = sensorLabels[sensor];
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (start[i] != label[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

inline void RowReadings::Add(const SensorReading& reading) {
    if (more_.empty() && count_ < values_.size()) {
        values_[count_] = reading.value;
        tags_[count_] = static_cast<std::uint8_t>(
            reading.sensor | (reading.accepted ? ReadingList::kAcceptedTag : 0));
        ++count_;
        return;
    }
    if (more_.empty()) {
        for (const SensorReading kept : Readings()) {
            more_.push_back(kept);
        }
    }
    more_.push_back(reading);
}

void RowReadings::AddCell(std::string_view cellText) {
    cellText = ReadablePart(cellText);
    const std::size_t timeLabel =
        timeLabelSeen_ ? std::string_view::npos : cellText.find(kTimeLabel);
    if (timeLabel != std::string_view::npos) {
        timeLabelSeen_ = true;
        timeOfDay_ = ReadTimeText(cellText.substr(timeLabel + kTimeLabel.size())).value_or(kNoTime);
    }
    // Where each label first occurs. Labels end with the value mark, so only
    // the bytes before each mark need comparing: one pass over the cell
    // instead of a search per label.
    constexpr std::size_t kAbsent = std::string_view::npos;
    std::array<std::size_t, kSensorCount> labelStart;
    labelStart.fill(kAbsent);
    bool anyLabel = false;
    // Cells are a dozen bytes: a plain loop finds the marks sooner than a library search call.
    for (std::size_t mark = kSensorLabelLength - 1; mark < cellText.size(); ++mark) {
        if (cellText[mark] != kValueMark) {
            continue;
        }
        const std::size_t start = mark + 1 - kSensorLabelLength;
        // The mark itself matches: the bytes before it decide.
        const std::string_view candidate = cellText.substr(start, kSensorLabelLength - 1);
        for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
            if (labelStart[sensor] == kAbsent && SameLabelStart(candidate, sensor)) {
                labelStart[sensor] = start;
                anyLabel = true;
            }
        }
    }
    if (!anyLabel) {
        return;
    }
    for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
        if (labelStart[sensor] == kAbsent) {
            continue;
        }
        const std::optional<double> value =
            ReadValueText(cellText.substr(labelStart[sensor] + kSensorLabelLength));
        Add({value.value_or(0.0), static_cast<std::uint8_t>(sensor), value.has_value()});
    }
}

std::optional<double> RowReadings::ValueOf(int sensor) const {
    for (const SensorReading reading : Readings()) {
        if (reading.sensor == sensor) {
            return reading.accepted ? std::optional<double>(reading.value) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace zek::chart

#pragma once

#include <vector>

#include "chart/row_readings.h"

namespace zek::chart {

// Marks "no temperature found yet" in both ends of the range.
inline constexpr float kNoTemperature = -300.0F;

// The temperatures a table holds, widened to whole degrees.
struct ChartRange {
    int chartPoints = 0;              // table rows the chart covers
    float chartMin = kNoTemperature;  // lowest accepted value, rounded down
    float chartMax = kNoTemperature;  // highest accepted value, rounded up

    // False when no value was accepted: then nothing is drawn at all.
    bool HasTemperature() const { return chartMin != kNoTemperature && chartMax != kNoTemperature; }
};

// Scans the readings of every row (rows 0 to rowCount - 1, one entry each)
// for all eight sensors, whichever lines are shown: a hidden line still
// widens the range. The first accepted value opens the range through an
// exact comparison with kNoTemperature, so a first value of exactly -300
// does not hold its place.
ChartRange ComputeRange(const std::vector<RowReadings>& rows);

}  // namespace zek::chart

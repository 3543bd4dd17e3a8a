#pragma once

#include <vector>

#include "chart/row_readings.h"
#include "chart/row_span.h"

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

// Scans the readings of the rows `shown` (of all rows by default; `rows` holds
// one entry per table row) for all eight sensors, whichever lines are shown: a hidden line still
// widens the range. The first accepted value opens the range through an
// exact comparison with kNoTemperature, so a first value of exactly -300
// does not hold its place.
// chartPoints is the number of rows scanned.
ChartRange ComputeRange(const std::vector<RowReadings>& rows, RowSpan shown = kAllRows);

}  // namespace zek::chart

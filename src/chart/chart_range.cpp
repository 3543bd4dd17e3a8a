/*
 * Finds the lowest and highest accepted reading in one pass over the chosen rows, then widens both
 * ends to whole degrees.
 */
#include "chart/chart_range.h"

#include <cmath>

namespace zek::chart {

ChartRange ComputeRange(const std::vector<RowReadings>& rows, RowSpan shown) {
    const RowSpan span = WithinRows(shown, rows.size());
    ChartRange range;
    range.chartPoints = static_cast<int>(span.Size());
    for (std::size_t row = span.first; row < span.last; ++row) {
        for (const SensorReading& reading : rows[row].Readings()) {
            if (!reading.accepted) {
                continue;
            }
            const double value = reading.value;
            // The first value sets both ends; otherwise -300 would remain as the minimum.
            if (range.chartMax == kNoTemperature) {
                range.chartMax = static_cast<float>(value);
                range.chartMin = static_cast<float>(value);
                continue;
            }
            // The 64-bit value against the stored 32-bit ends, both strictly.
            if (value > range.chartMax) {
                range.chartMax = static_cast<float>(value);
            }
            if (range.chartMin > value) {
                range.chartMin = static_cast<float>(value);
            }
        }
    }
    // Rounding waits until the scan is over: 18.2 to 24.9 becomes 18 to 25. Without a reading both
    // ends stay at -300, so HasTemperature still says false.
    range.chartMin = std::floor(range.chartMin);
    range.chartMax = std::ceil(range.chartMax);
    return range;
}

}  // namespace zek::chart

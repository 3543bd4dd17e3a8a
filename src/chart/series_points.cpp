#include "chart/series_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "chart/polyline_reducer.h"

namespace zek::chart {
namespace {

// The point of `value` in the pixel column `x` of its row.
PixelPoint PointOf(const ChartScale& scale, int x, double value, bool firstOfLine) {
    const float difference = firstOfLine ? static_cast<float>(value) - scale.range.chartMin
                                         : static_cast<float>(value - scale.range.chartMin);
    const float gridRows = scale.chartYStep == 0.0F ? 0.0F : difference / scale.chartYStep;
    return {x, scale.chartOriginY - kGridSpacing - TruncateToPixels(gridRows * kGridSpacing)};
}

// Feeds sink(sensor, point) the points of every sensor whose bit (1 << sensor) is set in
// `sensors`, in one pass over the rows: each row's readings are visited once for all lines.
template <typename PointSink>
void TraceSeries(const ChartScale& scale, const std::vector<RowReadings>& rows, RowSpan shown,
                 std::uint32_t sensors, PointSink&& sink) {
    if (!scale.plottable) {
        return;
    }
    const RowSpan span = WithinRows(shown, rows.size());
    std::array<bool, kSensorCount> lineStarted{};
    for (std::size_t row = span.first; row < span.last; ++row) {
        // The sensors whose search of this row goes on.
        std::uint32_t searching = sensors;
        // One pixel column for every line's point of the row, found at its first point.
        int x = 0;
        bool xFound = false;
        for (const SensorReading& reading : rows[row].Readings()) {
            const std::uint32_t bit = SensorBit(reading.sensor);
            if ((searching & bit) == 0) {
                continue;
            }
            if (!reading.accepted) {
                searching &= ~bit;
                continue;
            }
            if (!xFound) {
                x = scale.chartOriginX + RowOffsetPixels(scale, row - span.first);
                xFound = true;
            }
            bool& started = lineStarted[reading.sensor];
            sink(reading.sensor, PointOf(scale, x, reading.value, !started));
            if (!started) {
                started = true;
                searching &= ~bit;
            }
        }
    }
}

}  // namespace

int RowOffsetPixels(const ChartScale& scale, std::size_t rowInView) {
    const double spans = static_cast<double>(rowInView) / scale.xRows;
    return TruncateToPixels(spans * scale.xPixels);
}

std::vector<PixelPoint> ExactSeriesPoints(const ChartScale& scale,
                                          const std::vector<RowReadings>& rows, int sensor,
                                          RowSpan shown) {
    std::vector<PixelPoint> points;
    TraceSeries(scale, rows, shown, SensorBit(sensor),
                [&points](int, PixelPoint point) { points.push_back(point); });
    return points;
}

std::vector<PixelPoint> ReducedSeriesPoints(const ChartScale& scale,
                                            const std::vector<RowReadings>& rows, int sensor,
                                            RowSpan shown) {
    return ReducedSeriesLines(scale, rows, SensorBit(sensor), shown)[static_cast<std::size_t>(sensor)];
}

SeriesPointLists ReducedSeriesLines(const ChartScale& scale, const std::vector<RowReadings>& rows,
                                    std::uint32_t sensors, RowSpan shown) {
    std::array<PolylineReducer, kSensorCount> reducers;
    TraceSeries(scale, rows, shown, sensors, [&reducers](int sensor, PixelPoint point) {
        reducers[static_cast<std::size_t>(sensor)].Add(point);
    });
    SeriesPointLists lines;
    for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
        lines[sensor] = reducers[sensor].Finish();
    }
    return lines;
}

}  // namespace zek::chart

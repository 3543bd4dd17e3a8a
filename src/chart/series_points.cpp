#include "chart/series_points.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "chart/polyline_reducer.h"

namespace zek::chart {
namespace {

// Far beyond any screen, yet small enough that adding it to a coordinate
// cannot overflow and the toolkit's fixed-point drawing still takes it.
constexpr double kPixelLimit = 1 << 20;

int TruncateToPixels(double offset) {
    if (std::isnan(offset)) {
        return 0;
    }
    return static_cast<int>(std::clamp(offset, -kPixelLimit, kPixelLimit));
}

PixelPoint PointOf(const ChartScale& scale, std::size_t row, double value, bool firstOfLine) {
    const double columns = static_cast<double>(row) / scale.chartXStep;
    const float difference = firstOfLine ? static_cast<float>(value) - scale.range.chartMin
                                         : static_cast<float>(value - scale.range.chartMin);
    const float gridRows = scale.chartYStep == 0.0F ? 0.0F : difference / scale.chartYStep;
    return {scale.chartOriginX + TruncateToPixels(columns * kGridSpacing),
            scale.chartOriginY - kGridSpacing - TruncateToPixels(gridRows * kGridSpacing)};
}

template <typename PointSink>
void TraceSeries(const ChartScale& scale, const std::vector<RowReadings>& rows, int sensor,
                 PointSink&& sink) {
    if (!scale.plottable) {
        return;
    }
    bool lineStarted = false;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const SensorReading& reading : rows[row].Readings()) {
            if (reading.sensor != sensor) {
                continue;
            }
            if (!reading.accepted) {
                break;
            }
            sink(PointOf(scale, row, reading.value, !lineStarted));
            if (!lineStarted) {
                lineStarted = true;
                break;
            }
        }
    }
}

}  // namespace

std::vector<PixelPoint> ExactSeriesPoints(const ChartScale& scale,
                                          const std::vector<RowReadings>& rows, int sensor) {
    std::vector<PixelPoint> points;
    TraceSeries(scale, rows, sensor, [&points](PixelPoint point) { points.push_back(point); });
    return points;
}

std::vector<PixelPoint> ReducedSeriesPoints(const ChartScale& scale,
                                            const std::vector<RowReadings>& rows, int sensor) {
    PolylineReducer reducer;
    TraceSeries(scale, rows, sensor, [&reducer](PixelPoint point) { reducer.Add(point); });
    return reducer.Finish();
}

}  // namespace zek::chart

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

PixelPoint PointOf(const ChartScale& scale, std::size_t rowInView, double value,
                   bool firstOfLine) {
    const float difference = firstOfLine ? static_cast<float>(value) - scale.range.chartMin
                                         : static_cast<float>(value - scale.range.chartMin);
    const float gridRows = scale.chartYStep == 0.0F ? 0.0F : difference / scale.chartYStep;
    return {scale.chartOriginX + RowOffsetPixels(scale, rowInView),
            scale.chartOriginY - kGridSpacing - TruncateToPixels(gridRows * kGridSpacing)};
}

template <typename PointSink>
void TraceSeries(const ChartScale& scale, const std::vector<RowReadings>& rows, RowSpan shown,
                 int sensor, PointSink&& sink) {
    if (!scale.plottable) {
        return;
    }
    const RowSpan span = WithinRows(shown, rows.size());
    bool lineStarted = false;
    for (std::size_t row = span.first; row < span.last; ++row) {
        for (const SensorReading& reading : rows[row].Readings()) {
            if (reading.sensor != sensor) {
                continue;
            }
            if (!reading.accepted) {
                break;
            }
            sink(PointOf(scale, row - span.first, reading.value, !lineStarted));
            if (!lineStarted) {
                lineStarted = true;
                break;
            }
        }
    }
}

}  // namespace

int RowOffsetPixels(const ChartScale& scale, std::size_t rowInView) {
    const double columns = static_cast<double>(rowInView) / scale.chartXStep;
    return TruncateToPixels(columns * kGridSpacing);
}

std::vector<PixelPoint> ExactSeriesPoints(const ChartScale& scale,
                                          const std::vector<RowReadings>& rows, int sensor,
                                          RowSpan shown) {
    std::vector<PixelPoint> points;
    TraceSeries(scale, rows, shown, sensor, [&points](PixelPoint point) { points.push_back(point); });
    return points;
}

std::vector<PixelPoint> ReducedSeriesPoints(const ChartScale& scale,
                                            const std::vector<RowReadings>& rows, int sensor,
                                            RowSpan shown) {
    PolylineReducer reducer;
    TraceSeries(scale, rows, shown, sensor, [&reducer](PixelPoint point) { reducer.Add(point); });
    return reducer.Finish();
}

}  // namespace zek::chart

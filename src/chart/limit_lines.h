#pragma once
// The alarm limits of the shown sensors as dashed lines across the plot, so a glance at the
// chart shows how near a line runs to its limit.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/chart_palette.h"
#include "chart/chart_scale.h"
#include "chart/pixel_geometry.h"
#include "chart/sensor_labels.h"

namespace zek::chart {

// A sensor's limits in °C; either end may be missing.
struct ChartLimits {
    std::optional<double> low;
    std::optional<double> high;

    friend bool operator==(const ChartLimits& a, const ChartLimits& b) {
        return a.low == b.low && a.high == b.high;
    }
};
using SensorChartLimits = std::array<ChartLimits, kSensorCount>;

// The limit lines are dashed and as thin as the grid, so they never pass for a sensor line.
inline constexpr int kLimitPenWidth = 1;

struct LimitLine {
    int sensor = 0;
    RgbColour colour = 0;
    PixelLine line;  // horizontal, from the Y axis to the X axis' right end
};

// The line of each limit of each sensor whose bit is set in `channelMask`, at the height a
// reading of the limit's value is drawn (see ExactSeriesPoints), in channelOrder, the low one
// first. A limit outside the plot's height gives no line (the scale follows the readings, not
// the limits); an unplottable scale, or one without a Y step, gives none at all.
std::vector<LimitLine> LayoutLimitLines(const ChartScale& scale, std::uint32_t channelMask,
                                        const SensorChartLimits& limits);

}  // namespace zek::chart

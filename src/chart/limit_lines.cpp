#include "chart/limit_lines.h"

#include "chart/series_points.h"

namespace zek::chart {

std::vector<LimitLine> LayoutLimitLines(const ChartScale& scale, std::uint32_t channelMask,
                                        const SensorChartLimits& limits) {
    std::vector<LimitLine> lines;
    // Without a Y step every reading lies on the lowest grid line: no height tells a limit.
    if (!scale.plottable || scale.chartYStep <= 0.0F) return lines;
    for (const int sensor : channelOrder) {
        if ((channelMask & channelBits[sensor]) == 0) continue;
        for (const std::optional<double>& limit : {limits[sensor].low, limits[sensor].high}) {
            if (!limit) continue;
            const int y = ReadingY(scale, *limit);
            if (y < scale.chartAxisTop.y || y > scale.chartOriginY) continue;
            lines.push_back({sensor, seriesColours[sensor],
                             {{scale.chartOriginX, y}, {scale.chartAxisRight, y}}});
        }
    }
    return lines;
}

}  // namespace zek::chart

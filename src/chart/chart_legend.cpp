/*
 * Builds the legend in two passes: the first collects the labels and colours of the masked sensors
 * and finds the widest label, the second places strokes and text once the box is known. The box
 * hangs from the right end of the X axis and the top of the Y axis. ReadoutTopRight works from the
 * finished result, so the layout has to come first.
 */
#include "chart/chart_legend.h"

#include <algorithm>

namespace zek::chart {

ChartLegend LayoutLegend(const ChartScale& scale, std::uint32_t channelMask,
                         const measure::SensorNames& names, const TextWidth& textWidth,
                         int lineHeight) {
    ChartLegend legend;
    if (!scale.plottable) return legend;
    int widestLabel = 0;
    for (const int sensor : channelOrder) {
        const auto index = static_cast<std::size_t>(sensor);
        if ((channelMask & channelBits[index]) == 0) continue;
        LegendEntry entry;
        entry.label = measure::WithName(measure::SensorTag(index), " ", names[index]);
        entry.colour = seriesColours[index];
        widestLabel = std::max(widestLabel, textWidth(entry.label));
        legend.entries.push_back(std::move(entry));
    }
    if (legend.entries.empty()) return legend;

    const int count = static_cast<int>(legend.entries.size());
    // With a widest label of 60 pixels and two lines of 15, the box is 8 + 16 + 4 + 60 = 88 wide
    // and 8 + 30 = 38 high.
    legend.box.width = 2 * kReadoutPadding + kLegendStrokeLength + kLegendGap + widestLabel;
    legend.box.height = 2 * kReadoutPadding + count * lineHeight;
    legend.box.x = scale.chartAxisRight - kReadoutMargin - legend.box.width;
    legend.box.y = scale.chartAxisTop.y + kReadoutMargin;
    const bool fits = legend.box.x >= scale.chartOriginX + kReadoutMargin &&
                      legend.box.y + legend.box.height <= scale.chartOriginY - kReadoutMargin;
    // Returns a fresh legend, since the entries collected so far would make ReadoutTopRight
    // reserve room for a box that is not drawn.
    if (!fits) return {};

    const int strokeLeft = legend.box.x + kReadoutPadding;
    for (int i = 0; i < count; ++i) {
        LegendEntry& entry = legend.entries[static_cast<std::size_t>(i)];
        const int top = legend.box.y + kReadoutPadding + i * lineHeight;
        const int middle = top + lineHeight / 2;
        entry.stroke = {{strokeLeft, middle}, {strokeLeft + kLegendStrokeLength, middle}};
        entry.textTopLeft = {strokeLeft + kLegendStrokeLength + kLegendGap, top};
    }
    return legend;
}

int ReadoutTopRight(const ChartScale& scale, const ChartLegend& legend) {
    if (legend.entries.empty()) return scale.chartAxisTop.y + kReadoutMargin;
    return legend.box.y + legend.box.height + kReadoutMargin;
}

}  // namespace zek::chart

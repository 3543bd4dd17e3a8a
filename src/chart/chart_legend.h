#pragma once
// The legend inside the plot's upper right corner: each shown sensor's colour and label, so a
// picture of the chart says which line is which.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_palette.h"
#include "chart/chart_scale.h"
#include "chart/pixel_geometry.h"
#include "measure/sensor_names.h"

namespace zek::chart {

// Its box: the plot's black with this opacity (0 to 255), so the lines beneath stay in sight.
inline constexpr std::uint8_t kLegendFillOpacity = 170;
// Each entry: a short stroke of the line's colour and pen, then the label.
inline constexpr int kLegendStrokeLength = 16;
inline constexpr int kLegendGap = 4;

struct LegendEntry {
    std::string label;  // UTF-8: "T3 Piec", or "T3" without a name
    RgbColour colour = 0;
    PixelLine stroke;
    PixelPoint textTopLeft;
};

// No entries: no legend. The box is drawn with kFrameColour's pen of kReadoutMarkerPenWidth.
struct ChartLegend {
    PixelRect box;
    std::vector<LegendEntry> entries;
};

// How wide a label is drawn, in pixels, with the chart's font.
using TextWidth = std::function<int(std::string_view text)>;

// The legend of the sensors whose bit is set in `channelMask`, in channelOrder, one line of
// `lineHeight` pixels each, kReadoutMargin inside the plot's upper right corner. A plot too
// small to hold it, or one without a scale, gets none.
ChartLegend LayoutLegend(const ChartScale& scale, std::uint32_t channelMask,
                         const measure::SensorNames& names, const TextWidth& textWidth,
                         int lineHeight);

// The top of the readout box in the plot's right corner: below the legend, so that neither
// covers the other; the plot's own top margin without a legend.
int ReadoutTopRight(const ChartScale& scale, const ChartLegend& legend);

}  // namespace zek::chart

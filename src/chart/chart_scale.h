#pragma once

#include "chart/chart_range.h"
#include "chart/pixel_geometry.h"

namespace zek::chart {

// Side of one grid cell: one X step of table rows, one Y step of degrees.
inline constexpr int kGridSpacing = 50;

// The geometry and both scales of one drawing, as the chart state keeps them.
struct ChartScale {
    ChartRange range;
    PixelPoint chartAxisTop;  // upper end of the Y axis
    int chartOriginX = 0;
    int chartOriginY = 0;    // the X axis; the lowest grid line, chartMin, is one cell above
    int chartAxisRight = 0;  // right end of the X axis
    int chartAxisY = 0;
    int chartXDivs = 0;       // vertical grid lines
    int chartYDivs = 0;       // horizontal grid lines
    int chartXStep = 0;       // table rows per grid column; 0 when none can be formed
    float chartYStep = 0.0F;  // degrees per grid row
    // Whether both steps are formed and finite, so that readings can be placed.
    bool plottable = false;
};

}  // namespace zek::chart

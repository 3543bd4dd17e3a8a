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
    // Table rows per grid column while the whole table is shown; 0 for a stretch of it, or
    // when none can be formed.
    int chartXStep = 0;
    // The row axis, as the sensor lines and the row numbers use it: the row `i` rows into
    // the shown ones lies trunc(i / xRows * xPixels) pixels right of the Y axis. The whole
    // table takes chartXStep rows per grid column; a stretch fills the axis, its first row
    // on the Y axis and its last at the axis' right end. xRows is 0 when no scale forms.
    double xRows = 0.0;
    int xPixels = kGridSpacing;
    float chartYStep = 0.0F;  // degrees per grid row
    // Whether both steps are formed and finite, so that readings can be placed.
    bool plottable = false;
};

}  // namespace zek::chart

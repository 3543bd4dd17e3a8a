#pragma once
// The user's exploring of the chart: zoom and pan along the rows, the readout under the
// pointer, the return to the whole table, and a view that follows new rows. Each works on the
// program-wide chart state and asks the chart panel for a new drawing when what it shows
// changed. Pixel positions are the chart panel's.

#include "chart/chart_axis.h"
#include "chart/pixel_geometry.h"

namespace zek::program {

// `notches` of the wheel (positive: away from the user, zooming in) with the pointer at `at`;
// nothing unless `at` is on the plot.
void ZoomChartAt(chart::PixelPoint at, double notches);

// A left-button drag along the rows: grabbed at `at` (nothing unless on the plot), moved to
// pixel column `x`, let go.
bool StartChartPan(chart::PixelPoint at);
void PanChartTo(int x);
void EndChartPan();

// The pointer stands at `at`, or has left the panel.
void PointChartAt(chart::PixelPoint at);
void ForgetChartPointer();

// Back to the whole table.
void ShowWholeTable();

// The X axis counts `axis` from now on, over the whole table.
void ShowChartAxis(chart::ChartAxis axis);

// Before a drawing: the view keeps up with the rows the table holds now (see
// chart::FollowTable); `live` while the automatic refresh is on.
void FollowTableRows(bool live);

}  // namespace zek::program

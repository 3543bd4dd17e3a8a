#pragma once

#include <cstddef>
#include <cstdint>

#include "chart/chart_scale.h"
#include "chart/row_span.h"

namespace zek::chart {

// The rows the chart shows: the whole table, which grows with it, or a stretch the user
// zoomed or panned to.
struct ChartView {
    bool wholeTable = true;
    RowSpan rows;                // the stretch; meaningful only when !wholeTable
    std::size_t tableRows = 0;   // the table's filled rows when the stretch was last placed
    std::uint64_t rowsDropped = 0;  // the rows the table had dropped from its front by then
};

// A zoom stops at this many rows across.
inline constexpr std::size_t kMinViewRows = 10;
// One wheel notch narrows (away from the user) or widens (towards) the view by this factor.
inline constexpr double kZoomPerNotch = 1.25;

// The rows a drawing of `view` covers in a table of `tableRows` filled rows. A stretch the
// table no longer holds gives the whole table.
RowSpan ShownRows(const ChartView& view, std::size_t tableRows);

// Table rows per grid column for `points` rows over a grid of `xDivs` columns and `yDivs`
// rows: 1 when fewer rows than horizontal grid lines, else the rows spread over the columns
// (rounded up); 0 when no column exists to spread them over.
int RowsPerGridColumn(long long points, int xDivs, int yDivs);

// Sets the row axis of `scale`, whose axes and grid are laid out, for a drawing of `shownRows`
// rows: chartXStep rows per grid column for the whole table (`wholeTable`), else a stretch
// filling the axis from end to end. A stretch of a single row, or an axis without length,
// takes the whole table's rule.
void SetRowAxis(ChartScale& scale, long long shownRows, bool wholeTable);

// Where the drawing with `scale` of the rows `shown` puts things on the row axis.
// The row (with its fraction) under pixel column `x`, `x` taken within the X axis.
double RowPositionAt(const ChartScale& scale, RowSpan shown, int x);
// The shown row nearest to pixel column `x`.
std::size_t NearestRow(const ChartScale& scale, RowSpan shown, int x);
// The pixel column of `row`, as the sensor lines place it.
int RowPixelX(const ChartScale& scale, RowSpan shown, std::size_t row);
// Whether `point` lies on the plot: between the axes, their ends included.
bool IsOnPlot(const ChartScale& scale, PixelPoint point);

// The view after `notches` wheel notches (positive: zoom in) with the pointer at pixel column
// `x`: the row under the pointer stays under it, the width stays between kMinViewRows (or the
// whole table, when shorter) and the whole table, which gives the whole-table view. `scale`
// and `shown` are those of the drawing the pointer is over. A view whose right end comes
// within one pixel column (of that drawing or the new one) of the table's last row ends on
// it, so that it follows new rows.
ChartView ZoomView(const ChartScale& scale, RowSpan shown, std::size_t tableRows, int x,
                   double notches);

// The view after the pointer dragged `dx` pixels along the rows from where the drawing with
// `scale` of `atStart` was grabbed: the rows follow the pointer, the width stays, and the
// view stays within the table; one that comes within a pixel column of the last row ends on
// it.
ChartView PanView(const ChartScale& scale, RowSpan atStart, std::size_t tableRows, int dx);

// The view once the table holds `tableRows` filled rows and has dropped `rowsDropped` from
// its front. A stretch that reached the last row moves on by the new rows and keeps its width
// when `live`; else it stays on its rows, which move up as rows before them are dropped (at
// the table's first row it stops). A table that lost rows (cleared, reloaded) returns to the
// whole-table view.
ChartView FollowTable(const ChartView& view, std::size_t tableRows, std::uint64_t rowsDropped,
                      bool live);

}  // namespace zek::chart

/*
 * Works out which table rows the chart shows and converts between pixel columns and rows. ZoomView
 * and PanView find where the new first row should lie, PlaceSpan rounds it and keeps it within the
 * table, and ViewOf turns a span over every row into the whole-table view. Their results carry a
 * rowsDropped of 0, so the table's count must be stored in them before FollowTable, which works
 * with the difference, takes them on to a changed table.
 */
#include "chart/chart_view.h"

#include <algorithm>
#include <cmath>

#include "chart/series_points.h"

namespace zek::chart {
namespace {

ChartView WholeTable(std::size_t tableRows) { return {true, {}, tableRows, 0}; }

// The view of `span`; a span covering every filled row is the whole-table view.
ChartView ViewOf(RowSpan span, std::size_t tableRows) {
    if (span.first == 0 && span.last >= tableRows) {
        return WholeTable(tableRows);
    }
    return {false, span, tableRows, 0};
}

// `width` rows starting as near `first` as the table allows; a start within `reach` rows of
// the latest one takes it, so the span ends on the table's last row.
RowSpan PlaceSpan(double first, std::size_t width, std::size_t tableRows, double reach) {
    // `width` must not exceed `tableRows`, or this unsigned subtraction wraps. With 100 rows, a
    // width of 20 and a reach of 0.5, a start of 79.6 gives rows 80 to 100, and -3 gives 0 to 20.
    const double latest = static_cast<double>(tableRows - width);
    if (first >= latest - reach) first = latest;
    const auto start = static_cast<std::size_t>(std::clamp(std::round(first), 0.0, latest));
    return {start, start + width};
}

// Pixels from the Y axis to `x`, kept on the X axis.
int AxisOffset(const ChartScale& scale, int x) {
    return std::clamp(x - scale.chartOriginX, 0,
                      std::max(0, scale.chartAxisRight - scale.chartOriginX));
}

double RowsPerPixel(const ChartScale& scale) {
    return scale.xPixels > 0 ? scale.xRows / scale.xPixels : 0.0;
}

}  // namespace

RowSpan ShownRows(const ChartView& view, std::size_t tableRows) {
    if (view.wholeTable || view.rows.last > tableRows || view.rows.Size() == 0) {
        return {0, tableRows};
    }
    return view.rows;
}

int RowsPerGridColumn(long long points, int xDivs, int yDivs) {
    if (points < yDivs) {
        return 1;
    }
    if (xDivs == 0) {
        return 0;
    }
    return static_cast<int>(std::ceil(static_cast<double>(points) / xDivs));
}

void SetRowAxis(ChartScale& scale, long long shownRows, bool wholeTable) {
    const int axisPixels = scale.chartAxisRight - scale.chartOriginX;
    // Rows sit on both axis ends, so there is one interval fewer than rows: 11 rows over 500
    // pixels lie 50 pixels apart.
    if (!wholeTable && shownRows >= 2 && axisPixels > 0) {
        scale.chartXStep = 0;
        scale.xRows = static_cast<double>(shownRows - 1);
        scale.xPixels = axisPixels;
        return;
    }
    scale.chartXStep = RowsPerGridColumn(shownRows, scale.chartXDivs, scale.chartYDivs);
    scale.xRows = scale.chartXStep;
    scale.xPixels = kGridSpacing;
}

double RowPositionAt(const ChartScale& scale, RowSpan shown, int x) {
    return static_cast<double>(shown.first) + AxisOffset(scale, x) * RowsPerPixel(scale);
}

std::size_t NearestRow(const ChartScale& scale, RowSpan shown, int x) {
    if (shown.Size() == 0) {
        return shown.first;
    }
    const double nearest = std::round(RowPositionAt(scale, shown, x));
    // The whole table's axis can run past its rows: 95 rows over 10 grid columns take 10 each, so
    // the right end stands for row 100 and is brought back to row 94.
    return static_cast<std::size_t>(std::clamp(nearest, static_cast<double>(shown.first),
                                               static_cast<double>(shown.last - 1)));
}

int RowPixelX(const ChartScale& scale, RowSpan shown, std::size_t row) {
    // `row` must not lie before shown.first, as the difference is unsigned.
    return scale.chartOriginX + RowOffsetPixels(scale, row - shown.first);
}

bool IsOnPlot(const ChartScale& scale, PixelPoint point) {
    return point.x >= scale.chartOriginX && point.x <= scale.chartAxisRight &&
           point.y >= scale.chartAxisTop.y && point.y <= scale.chartOriginY;
}

ChartView ZoomView(const ChartScale& scale, RowSpan shown, std::size_t tableRows, int x,
                   double notches) {
    if (!scale.plottable || shown.Size() == 0 || shown.last > tableRows) {
        return ViewOf(shown, tableRows);
    }
    const double wanted = std::round(static_cast<double>(shown.Size()) /
                                     std::pow(kZoomPerNotch, notches));
    const double narrowest = static_cast<double>(std::min(kMinViewRows, tableRows));
    const auto width = static_cast<std::size_t>(
        std::clamp(wanted, narrowest, static_cast<double>(tableRows)));
    // The new scale's rows per pixel put the pointer's row back under the pointer.
    const double anchor = RowPositionAt(scale, shown, x);
    ChartScale next = scale;
    SetRowAxis(next, static_cast<long long>(width), width >= tableRows);
    const double reach = std::max(RowsPerPixel(scale), RowsPerPixel(next));
    // With rows 0 to 101 of a longer table over 500 pixels and the pointer at 250, the anchor is
    // row 50; one notch in gives 81 rows at 0.16 per pixel, so the first is 50 - 40 = 10.
    return ViewOf(
        PlaceSpan(anchor - AxisOffset(scale, x) * RowsPerPixel(next), width, tableRows, reach),
        tableRows);
}

ChartView PanView(const ChartScale& scale, RowSpan atStart, std::size_t tableRows, int dx) {
    if (!scale.plottable || atStart.Size() == 0 || atStart.last > tableRows) {
        return ViewOf(atStart, tableRows);
    }
    const double rowsPerPixel = RowsPerPixel(scale);
    // `dx` counts from the grab, not from the last move, so rounding to whole rows does not add up
    // during a drag.
    const double first = static_cast<double>(atStart.first) - dx * rowsPerPixel;
    return ViewOf(PlaceSpan(first, atStart.Size(), tableRows, rowsPerPixel), tableRows);
}

ChartView FollowTable(const ChartView& view, std::size_t tableRows, std::uint64_t rowsDropped,
                      bool live) {
    if (view.wholeTable || tableRows < view.tableRows || view.rows.last > tableRows ||
        rowsDropped < view.rowsDropped) {
        return WholeTable(tableRows);
    }
    ChartView next = view;
    next.tableRows = tableRows;
    next.rowsDropped = rowsDropped;
    // A full table that drops a row for each new one keeps its size: `added` is 0, and the same
    // indices now hold newer rows.
    if (live && view.rows.last >= view.tableRows) {
        const std::size_t added = tableRows - view.tableRows;
        next.rows.first += added;
        next.rows.last += added;
        return next;
    }
    // Capped at the first row so that the unsigned indices cannot wrap and both ends move alike:
    // rows 30 to 50 become 0 to 20 after 40 drops.
    const std::uint64_t movedUp =
        std::min<std::uint64_t>(rowsDropped - view.rowsDropped, view.rows.first);
    next.rows.first -= static_cast<std::size_t>(movedUp);
    next.rows.last -= static_cast<std::size_t>(movedUp);
    return next;
}

}  // namespace zek::chart

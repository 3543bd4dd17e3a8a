#include "chart/chart_view.h"

#include <algorithm>
#include <cmath>

#include "chart/series_points.h"

namespace zek::chart {
namespace {

ChartView WholeTable(std::size_t tableRows) { return {true, {}, tableRows}; }

// The view of `span`; a span covering every filled row is the whole-table view.
ChartView ViewOf(RowSpan span, std::size_t tableRows) {
    if (span.first == 0 && span.last >= tableRows) {
        return WholeTable(tableRows);
    }
    return {false, span, tableRows};
}

// `width` rows starting as near `first` as the table allows.
RowSpan PlaceSpan(double first, std::size_t width, std::size_t tableRows) {
    const double latest = static_cast<double>(tableRows - width);
    const auto start = static_cast<std::size_t>(std::clamp(std::round(first), 0.0, latest));
    return {start, start + width};
}

// Pixels from the Y axis to `x`, kept on the X axis.
int AxisOffset(const ChartScale& scale, int x) {
    return std::clamp(x - scale.chartOriginX, 0,
                      std::max(0, scale.chartAxisRight - scale.chartOriginX));
}

double RowsPerPixel(int rowsPerGridColumn) {
    return static_cast<double>(rowsPerGridColumn) / kGridSpacing;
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

double RowPositionAt(const ChartScale& scale, RowSpan shown, int x) {
    return static_cast<double>(shown.first) +
           AxisOffset(scale, x) * RowsPerPixel(scale.chartXStep);
}

std::size_t NearestRow(const ChartScale& scale, RowSpan shown, int x) {
    if (shown.Size() == 0) {
        return shown.first;
    }
    const double nearest = std::round(RowPositionAt(scale, shown, x));
    return static_cast<std::size_t>(std::clamp(nearest, static_cast<double>(shown.first),
                                               static_cast<double>(shown.last - 1)));
}

int RowPixelX(const ChartScale& scale, RowSpan shown, std::size_t row) {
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
    const int step = RowsPerGridColumn(static_cast<long long>(width), scale.chartXDivs,
                                       scale.chartYDivs);
    return ViewOf(PlaceSpan(anchor - AxisOffset(scale, x) * RowsPerPixel(step), width, tableRows),
                  tableRows);
}

ChartView PanView(const ChartScale& scale, RowSpan atStart, std::size_t tableRows, int dx) {
    if (!scale.plottable || atStart.Size() == 0 || atStart.last > tableRows) {
        return ViewOf(atStart, tableRows);
    }
    const double first = static_cast<double>(atStart.first) - dx * RowsPerPixel(scale.chartXStep);
    return ViewOf(PlaceSpan(first, atStart.Size(), tableRows), tableRows);
}

ChartView FollowTable(const ChartView& view, std::size_t tableRows, bool live) {
    if (view.wholeTable || tableRows < view.tableRows || view.rows.last > tableRows) {
        return WholeTable(tableRows);
    }
    ChartView next = view;
    next.tableRows = tableRows;
    const std::size_t added = tableRows - view.tableRows;
    if (live && view.rows.last >= view.tableRows) {
        next.rows.first += added;
        next.rows.last += added;
    }
    return next;
}

}  // namespace zek::chart

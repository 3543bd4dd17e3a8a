/*
 * Turns pointer input into changes of the chart's view, which is kept in the shared program state
 * as table rows and, for a time axis, as a time span. Zoom and pan compute a new view from the
 * scale or time mapping held there, then store it and ask for a redraw. A pan needs StartChartPan
 * first; its grab lasts until it is ended, or a zoom on the plot or a reset drops it.
 */
#include "program/chart_explorer.h"

#include <wx/panel.h>

#include "chart/chart_view.h"
#include "chart/time_view.h"
#include "program/chart_timeline.h"
#include "program/program_state.h"

namespace zek::program {
namespace {

void RedrawChart() {
    if (state().chartPanel) state().chartPanel->Refresh();
}

bool OnPlot(chart::PixelPoint at) {
    const ChartState& chart = state().chart;
    // Until a picture is marked as drawn no point counts as on the plot, so zooms and new pans do
    // nothing.
    return chart.composedDrawn && chart::IsOnPlot(chart.scale, at);
}

void ShowView(const chart::ChartView& view) {
    ChartState& chart = state().chart;
    const std::size_t tableRows = state().table.RowCount();
    // Compares the rows shown, not the views: a different view that shows the same rows is stored
    // without a redraw.
    const bool changed =
        chart::ShownRows(view, tableRows) != chart::ShownRows(chart.view, tableRows);
    chart.view = view;
    // The view carries the dropped count it was placed at; FollowTable later gets it together with
    // the table's current count.
    chart.view.rowsDropped = state().table.RowsDropped();
    if (changed) RedrawChart();
}

bool InTime() { return chart::IsTimeAxis(state().chart.axis); }

void ShowTimeSpan(chart::TimeSpan span) {
    ChartState& chart = state().chart;
    const chart::TimeSpan whole = chart::WholeTimeSpan(chart.timeline);
    chart.timeView = chart::PlaceTimeView(span, whole);
    RedrawChart();
}

}  // namespace

void ZoomChartAt(chart::PixelPoint at, double notches) {
    if (!OnPlot(at)) return;
    ChartState& chart = state().chart;
    chart.drag.reset();  // a pan goes on from rows the zoom has changed: the button grabs again
    if (InTime()) {
        ShowTimeSpan(chart::ZoomTimeSpan(chart.timeMapping, chart::WholeTimeSpan(chart.timeline),
                                         at.x, notches));
        return;
    }
    ShowView(chart::ZoomView(chart.scale, chart.shownRows, state().table.RowCount(), at.x,
                             notches));
}

bool StartChartPan(chart::PixelPoint at) {
    if (!OnPlot(at)) return false;
    // Rows and time mapping are both kept, as PanChartTo picks one by the axis.
    state().chart.drag = RowDrag{at.x, state().chart.shownRows, state().chart.timeMapping};
    return true;
}

void PanChartTo(int x) {
    const ChartState& chart = state().chart;
    if (!chart.drag) return;
    if (InTime()) {
        ShowTimeSpan(chart::PanTimeSpan(chart.drag->startTime, chart::WholeTimeSpan(chart.timeline),
                                        x - chart.drag->startX));
        return;
    }
    // Each move is measured from the grab, not from the last move: grabbed at x 100, moves to 110
    // and 130 shift the starting rows by 10 and then 30 pixels.
    ShowView(chart::PanView(chart.scale, chart.drag->startRows, state().table.RowCount(),
                            x - chart.drag->startX));
}

void EndChartPan() { state().chart.drag.reset(); }

void PointChartAt(chart::PixelPoint at) {
    ChartState& chart = state().chart;
    // Must be worked out before the new point overwrites the old one.
    const bool wasOnPlot = chart.pointer && OnPlot(*chart.pointer);
    chart.pointer = at;
    // Off the plot no readout is drawn: only leaving the plot needs the picture again.
    if (wasOnPlot || OnPlot(at)) RedrawChart();
}

void ForgetChartPointer() {
    ChartState& chart = state().chart;
    if (!chart.pointer) return;
    chart.pointer.reset();
    RedrawChart();
}

void ShowWholeTable() {
    state().chart.view = chart::ChartView{};
    state().chart.timeView = chart::TimeView{};
    state().chart.drag.reset();
    RedrawChart();
}

void ShowChartAxis(chart::ChartAxis axis) {
    state().chart.axis = axis;
    // The reset also drops a pan begun on the former axis.
    ShowWholeTable();
}

void FollowTableRows(bool live) {
    ChartState& chart = state().chart;
    // Updates the views without asking for a redraw.
    chart.view =
        chart::FollowTable(chart.view, state().table.RowCount(), state().table.RowsDropped(), live);
    if (InTime()) {
        chart.timeView = chart::FollowTimeline(
            chart.timeView, chart::WholeTimeSpan(CurrentTimeline()), live);
    }
}

}  // namespace zek::program

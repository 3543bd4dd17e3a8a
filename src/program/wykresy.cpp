/*
 * Composes the chart into an off-screen bitmap kept in the program state and copies it to the
 * target. ComposeChart works out the rows in view and compares a key with that of the last
 * picture; only on a difference does it refresh the readings, lay the chart out and draw it from
 * the frame up to the legend. DrawReadout then draws on the target itself, using the row span,
 * scale, time mapping and legend that the last composition left in the shared state, so it has to
 * come after DrawChart.
 */
#include "program/wykresy.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "chart/chart_layout.h"
#include "chart/chart_legend.h"
#include "chart/chart_range.h"
#include "chart/chart_readout.h"
#include "chart/chart_view.h"
#include "chart/limit_lines.h"
#include "measure/record_labels.h"
#include "program/chart_timeline.h"
#include "program/program_state.h"

using zek::program::state;

namespace {

wxColour ToColour(zek::chart::RgbColour colour) {
    const auto rgb = zek::chart::SplitColour(colour);
    return {rgb.red, rgb.green, rgb.blue};
}

wxPoint ToPoint(zek::chart::PixelPoint p) { return {p.x, p.y}; }

void DrawLine(wxDC& dc, const zek::chart::PixelLine& line) {
    dc.DrawLine(ToPoint(line.from), ToPoint(line.to));
}

void DrawChartText(wxDC& dc, const zek::chart::ChartText& text) {
    const wxString shown = wxString::FromUTF8(text.text);
    wxPoint at = ToPoint(text.topLeft);
    // For a centred text topLeft holds the centre: at (100, 50) with an extent of 40 by 12 the
    // drawing starts at (80, 44).
    if (text.centred) {
        const wxSize extent = dc.GetTextExtent(shown);
        at -= wxPoint(extent.GetWidth() / 2, extent.GetHeight() / 2);
    }
    dc.SetTextForeground(ToColour(text.colour));
    // A filled text covers the lines behind it with the plot's colour. The mode is set back to
    // transparent after drawing, or the next text would be filled as well.
    if (text.filled) {
        dc.SetTextBackground(ToColour(zek::chart::kPlotFillColour));
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    }
    dc.DrawText(shown, at);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

wxFont ChartFont() {
    return wxFont(zek::chart::kTextPointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                  wxFONTWEIGHT_NORMAL, false, wxEmptyString, wxFONTENCODING_DEFAULT);
}

constexpr auto kTableColumns = static_cast<std::int8_t>(zek::measure::kColumns);

}  // namespace

void Wykresy::DrawChart(wxDC& target) {
    const wxSize size = target.GetSize();
    if (!ComposeChart(size, target.GetContentScaleFactor())) return;
    wxMemoryDC dc(state().chart.composed);
    target.Blit(0, 0, size.GetWidth(), size.GetHeight(), &dc, 0, 0, wxCOPY, false);
    // A bitmap can be selected into only one memory DC at a time; letting it go leaves it free for
    // the next composition.
    dc.SelectObject(wxNullBitmap);
}

bool Wykresy::ComposeChart(const wxSize& size, double scaleFactor) {
    using namespace zek::chart;
    auto& chart = state().chart;
    const bool inTime = IsTimeAxis(chart.axis);
    TimeSpan shownTime;
    RowSpan shown;
    if (inTime) {
        // The order matters: the whole span of the timeline bounds the time in view, and the time
        // in view then picks the rows.
        const RowTimeline& timeline = zek::program::CurrentTimeline();
        shownTime = ShownTimeSpan(chart.timeView, WholeTimeSpan(timeline));
        shown = TimeViewRows(timeline, shownTime);
    } else {
        shown = ShownRows(chart.view, state().table.RowCount());
    }
    // These values decide whether the last picture can be used again. The scale factor is not
    // among them, as the bitmap itself is asked for it below. A new input to the drawing has to
    // join the key, or a change in it alone would not cause a redraw.
    const zek::program::ComposedChartKey key{size.GetWidth(),   size.GetHeight(),
                                             state().table.Version(), shown,
                                             chart.channelMask, chart.axis,
                                             shownTime,        chart.limits};
    if (chart.composedKey == key && chart.composed.IsOk() &&
        chart.composed.GetScaleFactor() == scaleFactor) {
        // The remembered answer may be false: a bitmap from an earlier chart can still be valid
        // while the present one has nothing to draw, and DrawChart must then not copy it.
        return chart.composedDrawn;
    }
    chart.composedKey = key;
    chart.shownRows = shown;
    // The old statistics belong to the old rows; DrawReadout works them out again when it first
    // needs them.
    chart.statistics.reset();

    // Has to run before the layout, which takes the readings and the range this leaves in the
    // state.
    ComputeRange(shown, kTableColumns);
    const auto mask = static_cast<std::uint32_t>(chart.channelMask);
    const ChartSize chartSize{size.GetWidth(), size.GetHeight()};
    ChartPicture picture;
    if (inTime) {
        // Labels are measured in the font the picture is drawn with.
        wxMemoryDC measure;
        measure.SetFont(ChartFont());
        const TimeAxisLayout time{chart.axis, &chart.timeline, shownTime,
                                  [&measure](std::string_view text) {
                                      return measure.GetTextExtent(wxString::FromUTF8(
                                                                       text.data(), text.size()))
                                          .GetWidth();
                                  }};
        picture = LayoutTimeChart(chartSize, chart.readings.Rows(), chart.scale.range, mask,
                                  chart.scale.chartYStep, time);
        // Kept for DrawReadout, which uses it both ways: from the pointer's pixel to a time, and
        // from a row's time to the marker's pixel.
        chart.timeMapping = {shownTime, picture.scale.chartOriginX, picture.scale.chartAxisRight};
    } else {
        picture = LayoutChart(chartSize, chart.readings.Rows(), chart.scale.range, mask,
                              chart.scale.chartYStep, shown);
    }
    chart.scale = picture.scale;
    chart.lines = std::move(picture.series);
    // Stored before the early return, so that DrawReadout and the next call with the same key also
    // learn that nothing was drawn.
    chart.composedDrawn = picture.drawn;
    if (!picture.drawn) return false;

    // The picture has as many pixels as the screen shows in the target's place, so a dense
    // screen gets crisp lines; the layout stays in the target's own (logical) pixels.
    if (!chart.composed.IsOk() || chart.composed.GetDIPSize() != size ||
        chart.composed.GetScaleFactor() != scaleFactor) {
        // Lets the old bitmap go before the new one is created, so two large ones need not exist
        // together. A size of 800 by 600 at a scale factor of 1.5 makes a bitmap of 1200 by 900
        // pixels.
        chart.composed = wxBitmap();
        chart.composed.CreateWithDIPSize(size, scaleFactor);
    }
    wxMemoryDC dc(chart.composed);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Crisp one-pixel steps like a plain raster device; smoothing the thousands of short
    // segments of a full table costs far more than the whole rest of the drawing.
    if (wxGraphicsContext* context = dc.GetGraphicsContext()) {
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    }

    dc.SetPen(wxPen(ToColour(kFrameColour), kFramePenWidth));
    dc.SetBrush(wxBrush(ToColour(kPlotFillColour)));
    // The rectangle is filled, so it has to come before the axes, grid, texts and lines, which it
    // would otherwise cover.
    dc.DrawRectangle(picture.frame.x, picture.frame.y, picture.frame.width, picture.frame.height);
    DrawLine(dc, picture.xAxis);
    DrawLine(dc, picture.yAxis);

    dc.SetPen(wxPen(ToColour(kGridColour), kGridPenWidth));
    for (const PixelLine& line : picture.gridLines) DrawLine(dc, line);

    dc.SetFont(ChartFont());
    for (const ChartText& text : picture.texts) DrawChartText(dc, text);

    // Under the sensor lines: where a line meets its limit, the reading stays visible.
    for (const LimitLine& limit :
         LayoutLimitLines(chart.scale, static_cast<std::uint32_t>(chart.channelMask),
                          chart.limits)) {
        dc.SetPen(wxPen(ToColour(limit.colour), kLimitPenWidth, wxPENSTYLE_SHORT_DASH));
        DrawLine(dc, limit.line);
    }

    // Lines in time run on to the rows beyond the view's ends: they stop at the plot's edges.
    if (inTime) {
        // One is added to each side because both edge pixels belong to the plot: edges at 60 and
        // 760 make a width of 701.
        dc.SetClippingRegion(chart.scale.chartOriginX, chart.scale.chartAxisTop.y,
                             chart.scale.chartAxisRight - chart.scale.chartOriginX + 1,
                             chart.scale.chartOriginY - chart.scale.chartAxisTop.y + 1);
    }
    DrawSelectedSeries(dc, static_cast<std::int8_t>(kSensorCount), chart.channelMask);
    // Ends the clipping before the legend is drawn. On a row axis none was set and the call
    // changes nothing.
    dc.DestroyClippingRegion();
    // Widths and line height are measured with the chart font selected above. DrawLegend sets no
    // font of its own, so the same one must still be selected when it writes the labels.
    chart.legend = LayoutLegend(
        chart.scale, static_cast<std::uint32_t>(chart.channelMask), state().sensorNames,
        [&dc](std::string_view text) {
            return dc.GetTextExtent(wxString::FromUTF8(text.data(), text.size())).GetWidth();
        },
        dc.GetCharHeight());
    DrawLegend(dc);
    dc.SelectObject(wxNullBitmap);
    return true;
}

void Wykresy::DrawLegend(wxDC& dc) {
    using namespace zek::chart;
    const ChartLegend& legend = state().chart.legend;
    if (legend.entries.empty()) return;
    const auto plot = SplitColour(kPlotFillColour);
    dc.SetPen(wxPen(ToColour(kFrameColour), kReadoutMarkerPenWidth));
    // The brush carries an alpha value, so kLegendFillOpacity decides how much of the lines under
    // the box shows through.
    dc.SetBrush(wxBrush(wxColour(plot.red, plot.green, plot.blue, kLegendFillOpacity)));
    dc.DrawRectangle(legend.box.x, legend.box.y, legend.box.width, legend.box.height);
    for (const LegendEntry& entry : legend.entries) {
        dc.SetPen(wxPen(ToColour(entry.colour), kSeriesPenWidth));
        DrawLine(dc, entry.stroke);
        DrawChartText(dc, {entry.textTopLeft, entry.label, entry.colour, false});
    }
}

void Wykresy::ComputeRange(zek::chart::RowSpan shown, std::int8_t columns) {
    auto& chart = state().chart;
    // The readings follow the table only when refreshed; without this the range would be found
    // over old values.
    chart.readings.Refresh(state().table);
    // Without columns to scan no value can be taken.
    chart.scale.range = columns > 0 ? zek::chart::ComputeRange(chart.readings.Rows(), shown)
                                    : zek::chart::ChartRange{};
    // Set last, as the assignment above replaces the whole range. It counts the rows in view,
    // whether or not they hold a value.
    chart.scale.range.chartPoints = static_cast<int>(shown.Size());
}

void Wykresy::DrawSelectedSeries(wxDC& dc, std::int8_t count, int mask) {
    // j is a place in the drawing order, and channelOrder tells which sensor stands there; the
    // mask is tested by sensor, not by place. Later sensors are drawn over earlier ones, and a
    // count above kSensorCount is cut to it.
    for (int j = 0; j < count && j < static_cast<int>(zek::chart::kSensorCount); ++j) {
        const int sensor = zek::chart::channelOrder[static_cast<std::size_t>(j)];
        if (static_cast<std::uint32_t>(mask) &
            zek::chart::channelBits[static_cast<std::size_t>(sensor)]) {
            DrawSeries(sensor, dc, kTableColumns);
        }
    }
}

// Draws the sensor's lines as the last layout placed them (on a time axis one for each piece
// between gaps), a single reading as a dot; a sensor the layout gave no line (switched off, or
// without a value) leaves no mark.
void Wykresy::DrawSeries(int sensor, wxDC& dc, std::int8_t columns) {
    using namespace zek::chart;
    if (columns <= 0) return;
    // One buffer serves all pieces of the sensor's line; clear() keeps its memory for the next
    // piece.
    std::vector<wxPoint> points;
    for (const SeriesLine& line : state().chart.lines) {
        if (line.sensor != sensor) continue;
        points.clear();
        points.reserve(line.points.size());
        for (PixelPoint p : line.points) points.push_back(ToPoint(p));
        wxPen pen(ToColour(line.colour), kSeriesPenWidth);
        // Mitred joins: round ones are the costliest part of stroking a long polyline.
        pen.SetJoin(wxJOIN_MITER);
        dc.SetPen(pen);
        if (points.size() == 1) {
            dc.SetBrush(wxBrush(pen.GetColour()));
            dc.DrawCircle(points.front(), kSeriesDotRadius);
        } else {
            dc.DrawLines(static_cast<int>(points.size()), points.data());
        }
    }
}

void Wykresy::DrawReadout(wxDC& target) {
    using namespace zek::chart;
    auto& chart = state().chart;
    // Cleared before the checks, so an early return leaves no lines from an earlier pointer
    // position.
    chart.readout.clear();
    const RowSpan shown = chart.shownRows;
    const auto& rows = chart.readings.Rows();
    // The span was stored by the last composition, so it is compared with the readings as they are
    // now: a span reaching past their end would index outside rows.
    if (!chart.pointer || !chart.composedDrawn || !chart.scale.plottable || shown.Size() == 0 ||
        shown.last > rows.size() || !IsOnPlot(chart.scale, *chart.pointer)) {
        return;
    }
    std::size_t row = 0;
    int markerX = 0;
    if (IsTimeAxis(chart.axis)) {
        const auto nearest =
            chart.timeline.Nearest(TimeAtPixel(chart.timeMapping, chart.pointer->x));
        if (!nearest) return;
        // The index found counts timeline entries, not table rows, and each entry names its own
        // row: if entry 4 holds row 6, the readout shows row 6.
        const TimedRow& timed = chart.timeline.Rows()[*nearest];
        if (timed.row >= rows.size()) return;
        row = timed.row;
        // The nearest row may lie just outside the time in view. With a plot from 60 to 760, a row
        // that maps to 780 puts the marker at 760.
        markerX = std::clamp(TimePixelX(chart.timeMapping, static_cast<double>(timed.seconds)),
                             chart.scale.chartOriginX, chart.scale.chartAxisRight);
    } else {
        row = NearestRow(chart.scale, shown, chart.pointer->x);
        markerX = RowPixelX(chart.scale, shown, row);
    }
    // Computed at the first readout of a composed view and kept until ComposeChart resets it, so
    // moving the pointer does not go through all the rows again.
    if (!chart.statistics) chart.statistics = ComputeStatistics(rows, shown);
    chart.readout = ReadoutLines(state().table.Cell(row, 0), state().table.Cell(row, 1), rows[row],
                                 *chart.statistics, static_cast<std::uint32_t>(chart.channelMask),
                                 state().sensorNames);

    target.SetPen(wxPen(ToColour(kReadoutMarkerColour), kReadoutMarkerPenWidth));
    target.DrawLine(markerX, chart.scale.chartAxisTop.y, markerX, chart.scale.chartOriginY);
    // The corner is chosen by the pointer's place, to keep the box off the part of the plot being
    // read.
    DrawReadoutBox(target, CornerAwayFrom(chart.scale, chart.pointer->x));
}

void Wykresy::DrawReadoutBox(wxDC& target, zek::chart::ReadoutCorner corner) {
    using namespace zek::chart;
    const auto& chart = state().chart;
    // Set before measuring: the box is sized from text extents, which must come from the font the
    // lines are drawn in.
    target.SetFont(ChartFont());
    std::vector<wxString> texts;
    wxCoord width = 0;
    wxCoord lineHeight = 0;
    for (const ReadoutLine& line : chart.readout) {
        texts.push_back(wxString::FromUTF8(line.text));
        const wxSize extent = target.GetTextExtent(texts.back());
        width = std::max(width, extent.GetWidth());
        lineHeight = std::max(lineHeight, extent.GetHeight());
    }
    // The widest line sets the width and the tallest the height of every line. Three lines of 14
    // pixels, the widest 90, with a padding of 5 make a box of 100 by 52.
    const wxSize box(width + 2 * kReadoutPadding,
                     lineHeight * static_cast<int>(texts.size()) + 2 * kReadoutPadding);
    // In the right corner the box is placed by its right edge, so a longer text makes it grow to
    // the left and not out of the plot's right side.
    const int left = corner == ReadoutCorner::kTopRight
                         ? chart.scale.chartAxisRight - kReadoutMargin - box.GetWidth()
                         : chart.scale.chartOriginX + kReadoutMargin;
    const int top = corner == ReadoutCorner::kTopRight
                        ? ReadoutTopRight(chart.scale, chart.legend)
                        : chart.scale.chartAxisTop.y + kReadoutMargin;
    const wxPoint topLeft(left, top);

    target.SetPen(wxPen(ToColour(kFrameColour), kReadoutMarkerPenWidth));
    target.SetBrush(wxBrush(ToColour(kPlotFillColour)));
    target.DrawRectangle(topLeft, box);
    target.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // texts was filled from chart.readout in the same order, so one index gives both a line's text
    // and its colour.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        target.SetTextForeground(ToColour(chart.readout[i].colour));
        target.DrawText(texts[i], topLeft.x + kReadoutPadding,
                        topLeft.y + kReadoutPadding + lineHeight * static_cast<int>(i));
    }
}

#include "program/wykresy.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "chart/chart_layout.h"
#include "chart/chart_range.h"
#include "measure/record_labels.h"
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
    if (text.centred) {
        const wxSize extent = dc.GetTextExtent(shown);
        at -= wxPoint(extent.GetWidth() / 2, extent.GetHeight() / 2);
    }
    dc.SetTextForeground(ToColour(text.colour));
    dc.DrawText(shown, at);
}

constexpr auto kTableColumns = static_cast<std::int8_t>(zek::measure::kColumns);

}  // namespace

void Wykresy::DrawChart(wxDC& target) {
    const wxBitmap chart = ComposeChart(target.GetSize(), target.GetContentScaleFactor());
    if (chart.IsOk()) target.DrawBitmap(chart, 0, 0, false);
}

wxBitmap Wykresy::ComposeChart(const wxSize& size, double scaleFactor) {
    using namespace zek::chart;
    auto& chart = state().chart;

    ComputeRange(static_cast<int>(state().table.RowCount()), kTableColumns);
    ChartPicture picture =
        LayoutChart({size.GetWidth(), size.GetHeight()}, chart.readings.Rows(), chart.scale.range,
                    static_cast<std::uint32_t>(chart.channelMask), chart.scale.chartYStep);
    chart.scale = picture.scale;
    chart.lines = std::move(picture.series);
    if (!picture.drawn) return wxNullBitmap;

    // The picture has as many pixels as the screen shows in the target's place, so a dense
    // screen gets crisp lines; the layout stays in the target's own (logical) pixels.
    wxBitmap bitmap;
    bitmap.CreateWithDIPSize(size, scaleFactor);
    wxMemoryDC dc(bitmap);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Crisp one-pixel steps like a plain raster device; smoothing the thousands of short
    // segments of a full table costs far more than the whole rest of the drawing.
    if (wxGraphicsContext* context = dc.GetGraphicsContext()) {
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    }

    dc.SetPen(wxPen(ToColour(kFrameColour), kFramePenWidth));
    dc.SetBrush(wxBrush(ToColour(kPlotFillColour)));
    dc.DrawRectangle(picture.frame.x, picture.frame.y, picture.frame.width, picture.frame.height);
    DrawLine(dc, picture.xAxis);
    DrawLine(dc, picture.yAxis);

    dc.SetPen(wxPen(ToColour(kGridColour), kGridPenWidth));
    for (const PixelLine& line : picture.gridLines) DrawLine(dc, line);

    dc.SetFont(wxFont(kTextPointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                      false, wxEmptyString, wxFONTENCODING_DEFAULT));
    for (const ChartText& text : picture.texts) DrawChartText(dc, text);

    DrawSelectedSeries(dc, static_cast<std::int8_t>(kSensorCount), chart.channelMask);

    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void Wykresy::ComputeRange(int rows, std::int8_t columns) {
    auto& chart = state().chart;
    chart.readings.Refresh(state().table);
    // Without columns to scan no value can be taken.
    chart.scale.range =
        columns > 0 ? zek::chart::ComputeRange(chart.readings.Rows()) : zek::chart::ChartRange{};
    chart.scale.range.chartPoints = rows;
}

void Wykresy::DrawSelectedSeries(wxDC& dc, std::int8_t count, int mask) {
    for (int j = 0; j < count && j < static_cast<int>(zek::chart::kSensorCount); ++j) {
        const int sensor = zek::chart::channelOrder[static_cast<std::size_t>(j)];
        if (static_cast<std::uint32_t>(mask) &
            zek::chart::channelBits[static_cast<std::size_t>(sensor)]) {
            DrawSeries(sensor, dc, kTableColumns);
        }
    }
}

// Draws the sensor's line as the last layout placed it; a sensor the layout gave no line
// (switched off, or fewer than two values) leaves no mark.
void Wykresy::DrawSeries(int sensor, wxDC& dc, std::int8_t columns) {
    using namespace zek::chart;
    if (columns <= 0) return;
    const auto& lines = state().chart.lines;
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [sensor](const SeriesLine& l) { return l.sensor == sensor; });
    if (line == lines.end()) return;
    std::vector<wxPoint> points;
    points.reserve(line->points.size());
    for (PixelPoint p : line->points) points.push_back(ToPoint(p));
    wxPen pen(ToColour(line->colour), kSeriesPenWidth);
    // Mitred joins: round ones are the costliest part of stroking a long polyline.
    pen.SetJoin(wxJOIN_MITER);
    dc.SetPen(pen);
    dc.DrawLines(static_cast<int>(points.size()), points.data());
}

#pragma once
// Wykresy: draws the chart of the graphic page. No data of its own: the chart core lays out
// everything, the sensor lines and the readout's texts included, and this draws exactly what
// it laid out.

#include <cstdint>

#include <wx/bitmap.h>
#include "chart/chart_readout.h"
#include "chart/row_span.h"

class wxDC;
class wxSize;

class Wykresy {
public:
    virtual ~Wykresy() = default;

    // Composes the chart of the rows in view off screen and copies it onto `target` in one
    // step; a table without any temperature leaves `target` untouched.
    void DrawChart(wxDC& target);
    // Brings the off-screen picture (the program state's `composed`) up to date for a target of
    // `size` logical pixels with `scaleFactor` device pixels to each, drawing it again only when
    // what it shows changed; false when there is nothing to draw.
    bool ComposeChart(const wxSize& size, double scaleFactor = 1.0);
    // Over a drawn chart with the pointer on the plot: a marker at the nearest row and a box
    // with that row's number, time and values and the statistics of the rows in view, drawn
    // onto `target` only, never into the off-screen picture.
    void DrawReadout(wxDC& target);
    // Brings the values read from the table up to date and finds the range of the rows
    // `shown`.
    void ComputeRange(zek::chart::RowSpan shown, std::int8_t columns);
    // The lines of the sensors whose bit is set in `mask`, in drawing order, as the last
    // layout placed them.
    void DrawSelectedSeries(wxDC& dc, std::int8_t count, int mask);
    void DrawSeries(int sensor, wxDC& dc, std::int8_t columns);

private:
    // The legend of the last layout, into the composed picture.
    void DrawLegend(wxDC& dc);
    // The box of the last readout's lines in the plot's top `corner`, below the legend in the
    // right one.
    void DrawReadoutBox(wxDC& target, zek::chart::ReadoutCorner corner);
};

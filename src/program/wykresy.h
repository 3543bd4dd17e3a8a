#pragma once
// Wykresy: draws the chart of the graphic page. No data of its own: the chart core lays out
// everything, the sensor lines included, and this draws exactly what it laid out.

#include <cstdint>

#include <wx/bitmap.h>

class wxDC;
class wxSize;

class Wykresy {
public:
    virtual ~Wykresy() = default;

    // Composes the whole chart off screen and copies it onto `target` in one step; a table
    // without any temperature leaves `target` untouched.
    void DrawChart(wxDC& target);
    // The whole chart at `size` (logical pixels) with `scaleFactor` device pixels to each, as
    // DrawChart puts it on screen; an invalid bitmap when the table holds no temperature
    // (nothing is drawn then).
    wxBitmap ComposeChart(const wxSize& size, double scaleFactor = 1.0);
    // Brings the values read from the table up to date and finds their range.
    void ComputeRange(int rows, std::int8_t columns);
    // The lines of the sensors whose bit is set in `mask`, in drawing order, as the last
    // layout placed them.
    void DrawSelectedSeries(wxDC& dc, std::int8_t count, int mask);
    void DrawSeries(int sensor, wxDC& dc, std::int8_t columns);
};

#pragma once
// Wykresy: draws the chart of the graphic page. No data of its own: the chart core lays out
// everything, the sensor lines included, and this draws exactly what it laid out.

#include <cstdint>

class wxDC;

class Wykresy {
public:
    virtual ~Wykresy() = default;

    // Composes the whole chart off screen and copies it onto `target` in one step; a table
    // without any temperature leaves `target` untouched.
    void DrawChart(wxDC& target);
    // Brings the values read from the table up to date and finds their range.
    void ComputeRange(int rows, std::int8_t columns);
    // The lines of the sensors whose bit is set in `mask`, in drawing order, as the last
    // layout placed them.
    void DrawSelectedSeries(wxDC& dc, std::int8_t count, int mask);
    void DrawSeries(int sensor, wxDC& dc, std::int8_t columns);
};

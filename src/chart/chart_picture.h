#pragma once

#include <string>
#include <vector>

#include "chart/chart_palette.h"
#include "chart/chart_scale.h"
#include "chart/pixel_geometry.h"

namespace zek::chart {

// A caption, a number or a hint (UTF-8); `topLeft` is the top left corner of the text, or
// its centre when `centred`. A `filled` text stands on a box of the plot's fill, so no grid
// line runs through its letters.
struct ChartText {
    PixelPoint topLeft;
    std::string text;
    RgbColour colour = kTextColour;
    bool centred = false;
    bool filled = false;
};

// One sensor's line, drawn with a single polyline call.
struct SeriesLine {
    int sensor = 0;
    RgbColour colour = 0;
    std::vector<PixelPoint> points;  // at least one: a single reading is drawn as a dot
};

// Everything one drawing of the chart puts on its target, in drawing order:
// the frame (kFrameColour pen of kFramePenWidth, kPlotFillColour fill), the
// X axis and the Y axis (the frame's pen), the grid lines (kGridColour, pen
// of kGridPenWidth), the texts (each its colour, transparent background,
// kTextPointSize), and the sensor lines (their colour, pen of
// kSeriesPenWidth), each later item covering the earlier ones.
struct ChartPicture {
    // False: the target must be left exactly as it is, not even cleared.
    bool drawn = false;
    ChartScale scale;

    PixelRect frame;
    PixelLine xAxis;
    PixelLine yAxis;
    std::vector<PixelLine> gridLines;  // the horizontal ones first, lowest first
    std::vector<ChartText> texts;
    std::vector<SeriesLine> series;
};

}  // namespace zek::chart

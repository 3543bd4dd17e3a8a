#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart_axis.h"
#include "chart/chart_picture.h"
#include "chart/chart_range.h"
#include "chart/row_readings.h"
#include "chart/row_span.h"
#include "chart/row_timeline.h"
#include "chart/time_mapping.h"
#include "chart/time_ticks.h"

namespace zek::chart {

// The target's size in device pixels.
struct ChartSize {
    int width = 0;
    int height = 0;
};

// Lays out the whole chart for a target of `size`: a 50-pixel grid above and
// right of the origin (50, height - 40), axis captions, row numbers under
// every other vertical grid line, each the number the table gives the row
// drawn above it (counted from 1), temperatures beside every other horizontal
// one, and the line of each sensor whose bit is set in `channelMask`, drawn
// in channelOrder; a sensor with a single reading gets a line of one point.
// `rows` are the readings of the filled table rows. While no sensor's bit is
// set, a hint centred in the plot, in the axes' colour on the plot's fill,
// tells the user to choose sensors with the tools below.
//
// A table without any accepted temperature gives a picture that is not drawn.
//
// Small targets, where the grid cannot carry a scale:
// - no vertical grid line (narrower than 156 pixels) while the rows need a
//   computed X step: chartXStep is 0, no row numbers and no sensor line;
// - fewer than two horizontal grid lines (lower than 186 pixels): chartYStep
//   is 0 and no sensor line is drawn; a single grid line still carries its
//   number, chartMin;
// - a target without area is never drawn on.
// Frame, axes, captions and whatever grid fits are laid out in every case.
// Sizes beyond 32767 pixels are taken as 32767, the largest a drawing
// surface accepts, so no coordinate can overflow.
ChartPicture LayoutChart(ChartSize size, const std::vector<RowReadings>& rows,
                         std::uint32_t channelMask);
// The same with the range already found (ComputeRange), so a caller that keeps it does not
// scan the rows twice, for the rows `shown` only: `range` is theirs, the lines cover them
// alone and, unless they are every row, fill the X axis from end to end, with the numbers of
// evenly spaced rows under their points (SetRowAxis); the default, every row, is the whole
// chart above. Only a range holding a temperature sets the Y step: without one the picture
// keeps `previousYStep`, the step of the drawing before.
ChartPicture LayoutChart(ChartSize size, const std::vector<RowReadings>& rows,
                         const ChartRange& range, std::uint32_t channelMask,
                         float previousYStep = 0.0F, RowSpan shown = kAllRows);

// What a drawing in time needs: the axis (a time axis), the timeline of the table's rows, the
// moments in view and how wide the target draws a label.
struct TimeAxisLayout {
    ChartAxis axis = ChartAxis::kClock;
    const RowTimeline* timeline = nullptr;
    TimeSpan view;
    TextWidth textWidth;
};

// The chart in time: as above, but the X axis spans `time.view` from the Y axis to the axis'
// end, captioned with the axis' name, with a vertical grid line and its label at each tick of
// TimeAxisTicks in place of the row grid and numbers. The lines pass through the timed rows
// in view and the one beyond each end (the drawing clips them to the plot), each row at its
// moment, broken where LineBreaks finds the measurements stopped; each piece is a SeriesLine
// of its own. Rows without a time are not drawn. `range` is that of the rows in view
// (TimeViewRows).
ChartPicture LayoutTimeChart(ChartSize size, const std::vector<RowReadings>& rows,
                             const ChartRange& range, std::uint32_t channelMask,
                             float previousYStep, const TimeAxisLayout& time);

// The table rows from the first to the last timed row within `view`; none when no timed row is.
RowSpan TimeViewRows(const RowTimeline& timeline, TimeSpan view);

}  // namespace zek::chart

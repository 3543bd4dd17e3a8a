#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/chart_scale.h"
#include "chart/pixel_geometry.h"
#include "chart/row_readings.h"
#include "chart/row_span.h"
#include "chart/row_timeline.h"
#include "chart/sensor_labels.h"
#include "chart/time_mapping.h"

namespace zek::chart {

// Where one sensor's line passes over the rows `shown`, in row order.
//
// Row r with temperature v lies at
//   x = chartOriginX + trunc((r - shown.first) / xRows * xPixels)
//   y = chartOriginY - 50 - trunc((v - chartMin) / chartYStep * 50),
// so chartMin sits on the lowest grid line. The first point of a line
// reduces v to a 32-bit float before subtracting, every later point reduces
// the difference; both are kept, for the same picture on every drawing.
//
// A row adds its sensor readings in scan order; a reading that was not
// accepted ends the row's search, and after the line's first point the
// search moves on to the next row. Rows without a value are bridged.
//
// Choices where no scale exists: with a zero Y step (every value the same
// whole degree) the points lie on the lowest grid line; an unplottable scale
// gives no point at all. A NaN reading counts as lying on the lowest grid
// line, and offsets beyond a million pixels are clamped, so an absurd value
// still gives a defined point.
std::vector<PixelPoint> ExactSeriesPoints(const ChartScale& scale,
                                          const std::vector<RowReadings>& rows, int sensor,
                                          RowSpan shown = kAllRows);

// The height of a reading of `value`, as the formula above places it; `firstOfLine` as for a
// line's first point.
int ReadingY(const ChartScale& scale, double value, bool firstOfLine = false);

// The same line with each run of points on one pixel column cut to at most
// four (see PolylineReducer): the same pixels with a fraction of the points.
std::vector<PixelPoint> ReducedSeriesPoints(const ChartScale& scale,
                                            const std::vector<RowReadings>& rows, int sensor,
                                            RowSpan shown = kAllRows);

// Sensor n's bit in a set of sensors.
constexpr std::uint32_t SensorBit(int sensor) { return std::uint32_t{1} << sensor; }

// The reduced lines of every sensor whose bit is set in `sensors`, found in one pass over the
// rows; the others' lists stay empty. Index: the sensor.
using SeriesPointLists = std::array<std::vector<PixelPoint>, kSensorCount>;
SeriesPointLists ReducedSeriesLines(const ChartScale& scale, const std::vector<RowReadings>& rows,
                                    std::uint32_t sensors, RowSpan shown = kAllRows);

// The reduced lines of a drawing in time, in pieces: the timed rows `drawn` of `timed`, each at
// the pixel column of its moment on `mapping`, the Y placement and the search of each row as
// above, every line broken before each row in `breaks` (indices into `timed`, in order; see
// LineBreaks). A piece without a point is left out. Index: the sensor; its pieces left to
// right.
using SeriesPieceLists = std::array<std::vector<std::vector<PixelPoint>>, kSensorCount>;
SeriesPieceLists ReducedTimeSeriesLines(const ChartScale& scale,
                                        const std::vector<RowReadings>& rows,
                                        std::uint32_t sensors, const std::vector<TimedRow>& timed,
                                        TimedSpan drawn, const std::vector<std::size_t>& breaks,
                                        const TimeMapping& mapping);

// Pixels right of the Y axis of the row `rowInView` rows into the shown ones.
int RowOffsetPixels(const ChartScale& scale, std::size_t rowInView);

}  // namespace zek::chart

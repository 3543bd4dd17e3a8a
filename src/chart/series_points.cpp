/*
 * Turns cached sensor readings into the pixel points of chart lines, on a row axis or a time axis.
 * TraceSeries holds the rules for picking readings; the walk given to it chooses the rows and
 * their columns, and the sink takes the points, either straight into a vector or into one
 * PolylineReducer per sensor. Exact and reduced lines share that pass, so both start from the same
 * points. Only the drawing in time splits lines into pieces.
 */
#include "chart/series_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "chart/polyline_reducer.h"

namespace zek::chart {
namespace {

// The point of `value` in the pixel column `x` of its row.
PixelPoint PointOf(const ChartScale& scale, int x, double value, bool firstOfLine) {
    return {x, ReadingY(scale, value, firstOfLine)};
}

// Feeds sink(sensor, point) the points of every sensor whose bit (1 << sensor) is set in
// `sensors`, in one pass over the rows: each row's readings are visited once for all lines.
// walk(visit) calls visit(row, x, startsPiece) for each row drawn, in order, with the row's
// pixel column; a row that starts a piece starts every line afresh.
template <typename RowWalk, typename PointSink>
void TraceSeries(const ChartScale& scale, const std::vector<RowReadings>& rows,
                 std::uint32_t sensors, RowWalk&& walk, PointSink&& sink) {
    // Leaving before the walk runs means that none of the divisions by the scale's steps is
    // reached.
    if (!scale.plottable) {
        return;
    }
    std::array<bool, kSensorCount> lineStarted{};
    walk([&](std::size_t row, int x, bool startsPiece) {
        if (startsPiece) lineStarted = {};
        // The sensors whose search of this row goes on.
        std::uint32_t searching = sensors;
        for (const SensorReading& reading : rows[row].Readings()) {
            const std::uint32_t bit = SensorBit(reading.sensor);
            if ((searching & bit) == 0) {
                continue;
            }
            // A rejected reading ends this row for its own sensor only, even if an accepted one
            // follows; points already sent stay.
            if (!reading.accepted) {
                searching &= ~bit;
                continue;
            }
            bool& started = lineStarted[reading.sensor];
            sink(reading.sensor, PointOf(scale, x, reading.value, !started));
            // With two accepted readings of a sensor in each of two rows, the line gets one point
            // from the first row and two from the second.
            if (!started) {
                started = true;
                searching &= ~bit;
            }
        }
    });
}

// The rows `shown` one after another, each at its place on the row axis; one piece.
auto RowAxisWalk(const ChartScale& scale, const std::vector<RowReadings>& rows, RowSpan shown) {
    // Clipping here lets kAllRows stand for any table size. The walk keeps `scale` by reference,
    // so it must not outlive it.
    return [&scale, span = WithinRows(shown, rows.size())](auto&& visit) {
        for (std::size_t row = span.first; row < span.last; ++row) {
            visit(row, scale.chartOriginX + RowOffsetPixels(scale, row - span.first), false);
        }
    };
}

}  // namespace

int ReadingY(const ChartScale& scale, double value, bool firstOfLine) {
    // The two roundings can differ in the last bits, and the truncation below can make a whole
    // pixel of that, so the branches cannot be merged.
    const float difference = firstOfLine ? static_cast<float>(value) - scale.range.chartMin
                                         : static_cast<float>(value - scale.range.chartMin);
    const float gridRows = scale.chartYStep == 0.0F ? 0.0F : difference / scale.chartYStep;
    // With chartMin 20 and a step of 5, 27.5 is 1.5 grid rows up: 75 pixels above the lowest grid
    // line.
    return scale.chartOriginY - kGridSpacing - TruncateToPixels(gridRows * kGridSpacing);
}

int RowOffsetPixels(const ChartScale& scale, std::size_t rowInView) {
    // The share of the width stays fractional until the end: row 3 with xRows 100 and xPixels 550
    // gives 16.5, cut to 16.
    const double spans = static_cast<double>(rowInView) / scale.xRows;
    return TruncateToPixels(spans * scale.xPixels);
}

std::vector<PixelPoint> ExactSeriesPoints(const ChartScale& scale,
                                          const std::vector<RowReadings>& rows, int sensor,
                                          RowSpan shown) {
    std::vector<PixelPoint> points;
    TraceSeries(scale, rows, SensorBit(sensor), RowAxisWalk(scale, rows, shown),
                [&points](int, PixelPoint point) { points.push_back(point); });
    return points;
}

std::vector<PixelPoint> ReducedSeriesPoints(const ChartScale& scale,
                                            const std::vector<RowReadings>& rows, int sensor,
                                            RowSpan shown) {
    // `sensor` is both a shift count and an array index, so it must lie in 0 to kSensorCount - 1.
    return ReducedSeriesLines(scale, rows, SensorBit(sensor), shown)[static_cast<std::size_t>(sensor)];
}

SeriesPointLists ReducedSeriesLines(const ChartScale& scale, const std::vector<RowReadings>& rows,
                                    std::uint32_t sensors, RowSpan shown) {
    // The pass delivers the sensors' points interleaved row by row, so each line needs a reducer
    // of its own.
    std::array<PolylineReducer, kSensorCount> reducers;
    TraceSeries(scale, rows, sensors, RowAxisWalk(scale, rows, shown),
                [&reducers](int sensor, PixelPoint point) {
                    reducers[static_cast<std::size_t>(sensor)].Add(point);
                });
    SeriesPointLists lines;
    for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
        lines[sensor] = reducers[sensor].Finish();
    }
    return lines;
}

SeriesPieceLists ReducedTimeSeriesLines(const ChartScale& scale,
                                        const std::vector<RowReadings>& rows,
                                        std::uint32_t sensors, const std::vector<TimedRow>& timed,
                                        TimedSpan drawn, const std::vector<std::size_t>& breaks,
                                        const TimeMapping& mapping) {
    std::array<PolylineReducer, kSensorCount> reducers;
    SeriesPieceLists pieces;
    // The same reducers go on to collect the next piece, so this relies on Finish leaving them
    // empty.
    const auto finishPieces = [&reducers, &pieces] {
        for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
            std::vector<PixelPoint> piece = reducers[sensor].Finish();
            if (!piece.empty()) pieces[sensor].push_back(std::move(piece));
        }
    };
    const auto walk = [&](auto&& visit) {
        // Skips the breaks left of the drawn rows. `breaks` must be strictly increasing: the
        // cursor moves only on a match, so a repeated index would hold it back from all later
        // ones.
        auto nextBreak = std::lower_bound(breaks.begin(), breaks.end(), drawn.first);
        for (std::size_t i = drawn.first; i < drawn.last && i < timed.size(); ++i) {
            // With breaks {2, 5} and drawn rows [3, 8), rows 3 and 4 form one piece and 5 to 7 the
            // next.
            const bool startsPiece = nextBreak != breaks.end() && *nextBreak == i;
            if (startsPiece) {
                ++nextBreak;
                // Must come before the visit, or this row's points would join the piece that ends
                // here.
                finishPieces();
            }
            visit(timed[i].row, TimePixelX(mapping, static_cast<double>(timed[i].seconds)),
                  startsPiece);
        }
    };
    TraceSeries(scale, rows, sensors, walk, [&reducers](int sensor, PixelPoint point) {
        reducers[static_cast<std::size_t>(sensor)].Add(point);
    });
    // No break follows the last piece, so it is collected here.
    finishPieces();
    return pieces;
}

}  // namespace zek::chart

/*
 * Checks that thinning a polyline to a few points per pixel column does not change what is drawn.
 * Short handmade lines go through Add and Finish and fix which points survive. A long random table
 * then goes through the chart layout, where the exact and reduced lines are rasterised and must
 * cover the same set of pixels.
 */
#include "chart/polyline_reducer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_test_support.h"
#include "chart/series_points.h"

namespace zek::chart {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels a one-pixel polyline covers, segment by segment (Bresenham).
Pixels Rasterise(const std::vector<PixelPoint>& line) {
    Pixels pixels;
    // The points go in first because the loop below stops before each segment's end, and a line of
    // one point has no segment at all.
    for (const PixelPoint& p : line) {
        pixels.insert({p.x, p.y});
    }
    for (std::size_t i = 1; i < line.size(); ++i) {
        int x = line[i - 1].x;
        int y = line[i - 1].y;
        const PixelPoint end = line[i];
        const int dx = std::abs(end.x - x);
        const int dy = -std::abs(end.y - y);
        const int stepX = x < end.x ? 1 : -1;
        const int stepY = y < end.y ? 1 : -1;
        int error = dx + dy;
        while (x != end.x || y != end.y) {
            pixels.insert({x, y});
            // Both tests use this one value, so a step can be diagonal: from (0,0) to (2,1) the
            // pixels are (0,0), (1,1) and (2,1).
            const int doubled = 2 * error;
            if (doubled >= dy) {
                error += dy;
                x += stepX;
            }
            if (doubled <= dx) {
                error += dx;
                y += stepY;
            }
        }
    }
    return pixels;
}

std::vector<PixelPoint> Reduce(const std::vector<PixelPoint>& points) {
    PolylineReducer reducer;
    for (const PixelPoint& p : points) {
        reducer.Add(p);
    }
    return reducer.Finish();
}

// Four points in one column are the most that pass whole; the repeated {2, 8} is kept as well.
TEST(PolylineReducerTest, ShortRunsPassUnchanged) {
    const std::vector<PixelPoint> line = {{0, 5}, {0, 9}, {0, 1}, {0, 4}, {1, 3}, {2, 8}, {2, 8}};
    EXPECT_EQ(Reduce(line), line);
    EXPECT_TRUE(Reduce({}).empty());
    EXPECT_EQ(Reduce({{3, 3}}), (std::vector<PixelPoint>{{3, 3}}));
}

// Of five points in a column only the 7 goes, being neither first, last, highest nor lowest. The
// extremes stay in order of arrival, 9 before 1 in one line and 1 before 9 in the other.
TEST(PolylineReducerTest, LongRunKeepsEntryExtremesInOrderAndExit) {
    EXPECT_EQ(Reduce({{0, 5}, {0, 9}, {0, 7}, {0, 1}, {0, 4}, {1, 0}}),
              (std::vector<PixelPoint>{{0, 5}, {0, 9}, {0, 1}, {0, 4}, {1, 0}}));
    EXPECT_EQ(Reduce({{4, 5}, {4, 1}, {4, 7}, {4, 9}, {4, 6}}),
              (std::vector<PixelPoint>{{4, 5}, {4, 1}, {4, 9}, {4, 6}}));
}

// Finish has to empty the reducer, or the second line would begin with the points of the first.
TEST(PolylineReducerTest, ReducerCanBeReusedAfterFinish) {
    PolylineReducer reducer;
    reducer.Add({1, 1});
    reducer.Add({2, 2});
    EXPECT_EQ(reducer.Finish().size(), 2U);
    reducer.Add({5, 5});
    EXPECT_EQ(reducer.Finish(), (std::vector<PixelPoint>{{5, 5}}));
}

// A long noisy table on a narrow panel: thousands of rows per pixel column,
// values wandering up and down, some rows unreadable, one sensor silent for
// a stretch.
TEST(PolylineReducerTest, SensorLineCoversTheSamePixelsWithFewerPoints) {
    // A fixed seed gives the same table on every run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(6418);
    std::uniform_real_distribution<double> jitter(-0.8, 0.8);
    std::uniform_int_distribution<int> chance(0, 99);
    std::vector<std::vector<std::string>> cells;
    double temperature = 21.0;
    constexpr int kRows = 20000;
    for (int row = 0; row < kRows; ++row) {
        temperature += jitter(random);
        char value[32];
        std::snprintf(value, sizeof value, "T1=%+.1f'C", temperature);
        std::vector<std::string> rowCells = {chance(random) < 3 ? "T1=------" : value};
        if (row < 5000 || row > 9000) {
            // The buffer can be reused because rowCells already holds its own copy of the first
            // text.
            std::snprintf(value, sizeof value, "T2=%+.1f'C", 20.0 + jitter(random));
            rowCells.push_back(value);
        }
        cells.push_back(rowCells);
    }
    const std::vector<RowReadings> rows = test::ReadingsOf(cells);
    const ChartPicture picture = LayoutChart({760, 450}, rows, 0x03);
    ASSERT_TRUE(picture.scale.plottable);

    for (int sensor = 0; sensor < 2; ++sensor) {
        const std::vector<PixelPoint> exact = ExactSeriesPoints(picture.scale, rows, sensor);
        const std::vector<PixelPoint> reduced = ReducedSeriesPoints(picture.scale, rows, sensor);
        // Guards against a comparison of nearly empty lines; the silent stretch still leaves
        // sensor 2 with 15999 rows.
        ASSERT_GT(exact.size(), 10000U);
        std::set<int> columns;
        for (const PixelPoint& p : exact) {
            columns.insert(p.x);
        }
        // First, last, highest and lowest make at most four points for each column in use.
        EXPECT_LE(reduced.size(), 4 * columns.size());
        EXPECT_EQ(reduced.front(), exact.front());
        EXPECT_EQ(reduced.back(), exact.back());
        EXPECT_EQ(Rasterise(reduced), Rasterise(exact)) << "sensor " << sensor;
        // The layout itself must hand out the reduced line, not the exact one.
        EXPECT_EQ(picture.series[static_cast<std::size_t>(sensor)].points, reduced);
    }
}

}  // namespace
}  // namespace zek::chart

/*
 * Checks how a chart view, the stretch of table rows on screen, answers zooming, panning and new
 * rows, and how rows map to pixels. The zoom and pan tests lay out a generated table to get the
 * scale of the rows shown, hand that scale and the same span to ZoomView or PanView, and read the
 * result back through ShownRows. Scale and span belong together: after each change of view the
 * scale has to be made again before pixels are turned into rows. FollowTable needs no scale and
 * works from the view, the table's length and the count of dropped rows.
 */
#include "chart/chart_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_range.h"
#include "chart/chart_test_support.h"

namespace zek::chart {
namespace {

// 760 x 450: thirteen grid columns, seven grid rows, the X axis from x 50 to x 720.
constexpr ChartSize kPanel = {760, 450};
constexpr int kAxisLeft = 50;
constexpr int kAxisRight = 720;
// Column 385, with 335 pixels on either side, so a zoom here trims or adds about as many rows on
// the left as on the right.
constexpr int kMiddle = (kAxisLeft + kAxisRight) / 2;

// A table of `count` rows whose sensor 1 climbs a degree per row.
std::vector<RowReadings> Table(std::size_t count) {
    std::vector<std::string> values;
    // The value starts again at 0 after 49, so row 50 reads 0 like row 0 and even a table of 65534
    // rows stays between 0 and 49 degrees.
    for (std::size_t row = 0; row < count; ++row) values.push_back(std::to_string(row % 50));
    return test::SensorRows(0, values);
}

// The scale of the drawing of the rows `shown`, as the layout makes it.
ChartScale ScaleOf(const std::vector<RowReadings>& rows, RowSpan shown) {
    // The mask 0x01 shows just the sensor that Table fills, and the value range is taken from the
    // shown rows alone.
    return LayoutChart(kPanel, rows, ComputeRange(rows, shown), 0x01, 0.0F, shown).scale;
}

struct ZoomCase {
    const char* name;
    std::size_t tableRows;
    RowSpan shown;
    int x;
    // Positive zooms in and negative out. Each notch multiplies the row count by 0.8: 1000 rows
    // become 800, and half a notch gives 1000 * 0.8^0.5, rounded to 894.
    double notches;
    std::size_t expectedWidth;  // the whole table: the whole-table view
};

// GoogleTest prints a parameter through this operator, so a failure names the case instead of
// dumping its bytes.
std::ostream& operator<<(std::ostream& out, const ZoomCase& c) { return out << c.name; }

class ZoomTest : public testing::TestWithParam<ZoomCase> {};

// The row position under the pointer is measured before and after the zoom, each time with the
// scale of the rows then shown, and the two must agree.
TEST_P(ZoomTest, KeepsThePointersRowUnderThePointerWithinBounds) {
    const ZoomCase& c = GetParam();
    const std::vector<RowReadings> rows = Table(c.tableRows);
    const ChartScale before = ScaleOf(rows, c.shown);
    const ChartView view = ZoomView(before, c.shown, c.tableRows, c.x, c.notches);
    const RowSpan after = ShownRows(view, c.tableRows);

    EXPECT_EQ(after.Size(), c.expectedWidth);
    // The flag has to match the width exactly, because a whole-table view keeps growing with the
    // table while a stretch has fixed rows.
    EXPECT_EQ(view.wholeTable, c.expectedWidth == c.tableRows);
    EXPECT_LE(after.last, c.tableRows);
    const double anchor = RowPositionAt(before, c.shown, c.x);
    const double under = RowPositionAt(ScaleOf(rows, after), after, c.x);
    // Half a row of rounding, unless the table's end stopped the view.
    if (after.first > 0 && after.last < c.tableRows) {
        EXPECT_NEAR(under, anchor, 0.5);
    }
}

// Widths follow from the factor 0.8 and its two bounds. Ten notches on 65534 rows give 7036.7, so
// 7037; one notch on 12 rows gives 9.6, so the minimum of 10; one notch out from 800 rows gives
// 1000, the whole table. A table of 5 rows is already below the minimum and keeps its 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomTest,
    testing::Values(
        ZoomCase{"InFromTheWholeTable", 1000, {0, 1000}, kMiddle, 1, 800},
        ZoomCase{"InAtTheLeftEnd", 65534, {0, 65534}, kAxisLeft, 1, 52427},
        ZoomCase{"InAtTheRightEnd", 65534, {0, 65534}, kAxisRight, 1, 52427},
        ZoomCase{"InSeveralNotches", 65534, {0, 65534}, 300, 10, 7037},
        ZoomCase{"HalfANotch", 1000, {0, 1000}, kMiddle, 0.5, 894},
        ZoomCase{"InStopsAtTenRows", 1000, {500, 512}, kMiddle, 1, 10},
        ZoomCase{"TenRowsStayTen", 1000, {500, 510}, kMiddle, 1, 10},
        ZoomCase{"FarInStopsAtTenRows", 65534, {0, 65534}, kMiddle, 100, 10},
        ZoomCase{"OutWidens", 65534, {30000, 31000}, kMiddle, -1, 1250},
        ZoomCase{"OutStopsAtTheTablesEnd", 1000, {900, 1000}, kAxisRight, -1, 125},
        ZoomCase{"OutToTheWholeTable", 1000, {100, 900}, kMiddle, -1, 1000},
        ZoomCase{"FarOutIsTheWholeTable", 1000, {500, 510}, kMiddle, -100, 1000},
        ZoomCase{"AShortTableStaysWhole", 5, {0, 5}, kMiddle, 3, 5},
        ZoomCase{"PointerLeftOfTheAxis", 1000, {0, 1000}, 10, 1, 800}),
    [](const testing::TestParamInfo<ZoomCase>& p) { return std::string(p.param.name); });

// Two notches leave 1000 * 0.64 = 640 rows, and with row 400 held at the axis the view must run
// from 400 to 1040.
TEST(ZoomTest, PointerOnTheLeftAxisKeepsTheFirstRow) {
    const std::vector<RowReadings> rows = Table(2000);
    const RowSpan shown = {400, 1400};
    const ChartView view = ZoomView(ScaleOf(rows, shown), shown, 2000, kAxisLeft, 2);
    EXPECT_EQ(ShownRows(view, 2000), (RowSpan{400, 1040}));
}

// The pointer on the newest rows: a zoom ends the view on the last row, however the pointer's
// pixel column rounds, so that the view goes on following new rows.
TEST(ZoomTest, AZoomAtTheNewestRowsReachesTheLastRow) {
    constexpr std::size_t kRows = 1000;
    const std::vector<RowReadings> rows = Table(kRows);
    RowSpan shown = {0, kRows};
    ChartScale scale = ScaleOf(rows, shown);
    const int newest = RowPixelX(scale, shown, kRows - 1);
    for (const int x : {newest, newest - 1}) {
        const ChartView view = ZoomView(scale, shown, kRows, x, 1);
        EXPECT_EQ(ShownRows(view, kRows).last, kRows) << "pointer at " << x;
        // Three rows arrive and none are dropped. A live view moves on only if it ended exactly at
        // the table's end, so a zoom that stopped at row 999 would fail here.
        EXPECT_EQ(ShownRows(FollowTable(view, kRows + 3, 0, true), kRows + 3).last, kRows + 3);
    }
    // Three notches at the axis' right end, one after another.
    for (int notch = 0; notch < 3; ++notch) {
        shown = ShownRows(ZoomView(scale, shown, kRows, kAxisRight, 1), kRows);
        EXPECT_EQ(shown.last, kRows) << "notch " << notch;
        // The next notch needs the scale of the rows now shown; the three notches narrow the view
        // from 1000 to 800, 640 and 512 rows.
        scale = ScaleOf(rows, shown);
    }
    // A pointer well inside the view leaves the end behind, as it should.
    const RowSpan inside = ShownRows(ZoomView(scale, shown, kRows, kMiddle, 1), kRows);
    EXPECT_LT(inside.last, kRows);
}

// A stretch fills the X axis: its first row on the Y axis, its last at the axis' right end.
TEST(ZoomTest, AStretchFillsTheAxis) {
    const std::vector<RowReadings> rows = Table(1000);
    // Ten and 39 rows give a fractional number of pixels per row, which tests the rounding at both
    // ends. The last span is one row short of the table, so it is still a stretch.
    for (const RowSpan shown : {RowSpan{480, 490}, RowSpan{100, 139}, RowSpan{0, 999}}) {
        const ChartScale scale = ScaleOf(rows, shown);
        EXPECT_EQ(RowPixelX(scale, shown, shown.first), kAxisLeft);
        // The span's end is exclusive, so its last drawn row is one before it.
        EXPECT_EQ(RowPixelX(scale, shown, shown.last - 1), kAxisRight);
        EXPECT_EQ(NearestRow(scale, shown, kAxisRight), shown.last - 1);
    }
}

TEST(ZoomTest, NothingToZoomWithoutAScale) {
    ChartScale unplottable;
    // One notch would ask for 80 of the 100 rows, but without a usable scale the pointer has no
    // row to hold, and the whole table is the answer.
    const ChartView view = ZoomView(unplottable, {0, 100}, 100, kMiddle, 1);
    EXPECT_TRUE(view.wholeTable);
}

struct PanCase {
    const char* name;
    RowSpan atStart;
    // Pixels dragged; a positive value moves the picture right and brings in earlier rows.
    int dx;
    RowSpan expected;
};

std::ostream& operator<<(std::ostream& out, const PanCase& c) { return out << c.name; }

class PanTest : public testing::TestWithParam<PanCase> {};

// 100 rows across the 670 pixels of the X axis: 99 / 670 rows per pixel.
TEST_P(PanTest, RowsFollowThePointerAndStayInTheTable) {
    const PanCase& c = GetParam();
    const std::vector<RowReadings> rows = Table(1000);
    const ChartView view = PanView(ScaleOf(rows, c.atStart), c.atStart, 1000, c.dx);
    EXPECT_EQ(ShownRows(view, 1000), c.expected);
    EXPECT_EQ(view.wholeTable, c.expected == (RowSpan{0, 1000}));
}

// A drag is turned into rows and rounded: 50 pixels are 7.4 rows, so the view moves back 7, and
// 676 pixels are 99.9 rows, so it moves the full 100. At either end of the table the view stops
// but keeps its width.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanTest,
    testing::Values(PanCase{"RightShowsEarlierRows", {500, 600}, 50, {493, 593}},
                    PanCase{"LeftShowsLaterRows", {500, 600}, -100, {515, 615}},
                    PanCase{"WithinAPixelColumnOfTheEndReachesIt", {800, 900}, -676, {900, 1000}},
                    PanCase{"NoMoveNoChange", {500, 600}, 0, {500, 600}},
                    PanCase{"StopsAtTheFirstRow", {10, 110}, 5000, {0, 100}},
                    PanCase{"StopsAtTheLastRow", {850, 950}, -5000, {900, 1000}},
                    PanCase{"TheWholeTableCannotMove", {0, 1000}, 300, {0, 1000}}),
    [](const testing::TestParamInfo<PanCase>& p) { return std::string(p.param.name); });

struct FollowCase {
    const char* name;
    // In order: the whole-table flag, the stretch, the table length the view last saw and, where
    // given, the dropped count it last saw.
    ChartView view;
    std::size_t tableRows;
    std::uint64_t rowsDropped;  // by the table, since it was made
    bool live;
    ChartView expected;
};

std::ostream& operator<<(std::ostream& out, const FollowCase& c) { return out << c.name; }

class FollowTest : public testing::TestWithParam<FollowCase> {};

TEST_P(FollowTest, StretchAtTheEndFollowsWhileLive) {
    const FollowCase& c = GetParam();
    const ChartView view = FollowTable(c.view, c.tableRows, c.rowsDropped, c.live);
    EXPECT_EQ(view.wholeTable, c.expected.wholeTable);
    // Compared by the rows they show, since a whole-table view's own stretch carries no meaning.
    EXPECT_EQ(ShownRows(view, c.tableRows), ShownRows(c.expected, c.tableRows));
    // The new length must be stored, because the next call judges by it whether the view stood at
    // the end.
    EXPECT_EQ(view.tableRows, c.tableRows);
}

// Dropped rows shift the rest up by the growth of the count: from 3 to 8 is 5 rows, so 65000
// becomes 64995 when not live. Starting at row 2, the same shift stops at 0 and keeps ten rows. A
// count that falls, from 7 to 0, means another table, which is shown whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowTest,
    testing::Values(
        FollowCase{"WholeTableGrows", {true, {}, 100}, 120, 0, false, {true, {}, 120}},
        FollowCase{
            "LiveEndMovesOn", {false, {90, 100}, 100}, 120, 0, true, {false, {110, 120}, 120}},
        FollowCase{
            "EndStaysWhenNotLive", {false, {90, 100}, 100}, 120, 0, false, {false, {90, 100}, 120}},
        FollowCase{
            "MiddleStaysWhileLive", {false, {40, 60}, 100}, 120, 0, true, {false, {40, 60}, 120}},
        FollowCase{
            "NoNewRowNoMove", {false, {90, 100}, 100}, 100, 0, true, {false, {90, 100}, 100}},
        FollowCase{"ClearedTableIsWhole", {false, {90, 100}, 100}, 0, 0, true, {true, {}, 0}},
        FollowCase{
            "ReplacedTableIsWhole", {false, {90, 100}, 100, 7}, 100, 0, true, {true, {}, 100}},
        // A full table drops its oldest row for each new one and keeps its length.
        FollowCase{"FullTableLiveEndShowsTheNewest",
                   {false, {65000, 65534}, 65534, 3},
                   65534,
                   8,
                   true,
                   {false, {65000, 65534}, 65534}},
        FollowCase{"FullTableEndStaysOnItsRowsWhenNotLive",
                   {false, {65000, 65534}, 65534, 3},
                   65534,
                   8,
                   false,
                   {false, {64995, 65529}, 65534}},
        FollowCase{"FullTableMiddleStaysOnItsRows",
                   {false, {1000, 1100}, 65534},
                   65534,
                   5,
                   true,
                   {false, {995, 1095}, 65534}},
        FollowCase{"FullTableTopStopsAtTheFirstRow",
                   {false, {2, 12}, 65534},
                   65534,
                   5,
                   true,
                   {false, {0, 10}, 65534}},
        FollowCase{"FillingUpAndDroppingAtOnce",
                   {false, {65500, 65530}, 65530},
                   65534,
                   6,
                   true,
                   {false, {65504, 65534}, 65534}}),
    [](const testing::TestParamInfo<FollowCase>& p) { return std::string(p.param.name); });

// The first call stores 110 as the length, which leaves the end at 100 behind. Had it kept 100,
// the second call would take the view for one at the end and move it to 120 to 130.
TEST(FollowTest, AnEndLeftBehindWhileNotLiveStaysBehindOnceLive) {
    ChartView view = {false, {90, 100}, 100};
    view = FollowTable(view, 110, 0, false);
    view = FollowTable(view, 130, 0, true);
    EXPECT_EQ(ShownRows(view, 130), (RowSpan{90, 100}));
}

TEST(ShownRowsTest, WholeTableOrAStretchTheTableHolds) {
    EXPECT_EQ(ShownRows(ChartView{}, 42), (RowSpan{0, 42}));
    EXPECT_EQ(ShownRows({false, {5, 15}, 42}, 42), (RowSpan{5, 15}));
    // The stretch ends at 45 in a table of 42 rows, so the whole table is shown rather than a
    // shortened stretch.
    EXPECT_EQ(ShownRows({false, {35, 45}, 50}, 42), (RowSpan{0, 42}));
}

TEST(RowPixelTest, MarkerStandsOnTheNearestRowsPoint) {
    const std::vector<RowReadings> rows = Table(1000);
    for (const RowSpan shown : {RowSpan{0, 1000}, RowSpan{300, 310}, RowSpan{10, 60}}) {
        const ChartScale scale = ScaleOf(rows, shown);
        const double pixelsPerRow = scale.xPixels / scale.xRows;
        for (int x = kAxisLeft; x <= kAxisRight; x += 7) {
            const std::size_t row = NearestRow(scale, shown, x);
            ASSERT_GE(row, shown.first);
            ASSERT_LT(row, shown.last);
            // The last row is left out because a pointer to the right of its point must still
            // resolve to it, however far away.
            if (row + 1 < shown.last) {
                // Half a row is the farthest the nearest point can be; the extra pixel allows for
                // rounding to whole columns, which matters when a row is narrower than a pixel.
                EXPECT_LE(std::abs(RowPixelX(scale, shown, row) - x), pixelsPerRow / 2 + 1)
                    << "x " << x << " row " << row;
            }
        }
    }
}

// The edges belong to the plot, x 50 to 720 and y 30 to 410, and one pixel beyond each side is
// outside.
TEST(RowPixelTest, ThePlotLiesBetweenTheAxes) {
    const ChartScale scale = ScaleOf(Table(100), {0, 100});
    EXPECT_TRUE(IsOnPlot(scale, {kAxisLeft, 30}));
    EXPECT_TRUE(IsOnPlot(scale, {kAxisRight, 410}));
    EXPECT_FALSE(IsOnPlot(scale, {kAxisLeft - 1, 200}));
    EXPECT_FALSE(IsOnPlot(scale, {kAxisRight + 1, 200}));
    EXPECT_FALSE(IsOnPlot(scale, {300, 29}));
    EXPECT_FALSE(IsOnPlot(scale, {300, 411}));
}

}  // namespace
}  // namespace zek::chart

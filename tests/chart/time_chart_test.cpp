// The chart in time: the lines in pieces between gaps, and the picture of a time axis.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_range.h"
#include "chart/chart_test_support.h"
#include "chart/line_breaks.h"
#include "chart/series_points.h"

namespace zek::chart {
namespace {

using Piece = std::vector<PixelPoint>;

// Six rows, T1 = 1 to 6; the third has no time, and the measurements stop for 80 s after the
// fourth.
std::vector<RowReadings> RowsWithAGap() {
    // The row without a time leaves only 10 s between its neighbours at 10 and 20 s, so the line
    // goes on past it; the 80 s from 00:00:20 to 00:01:40 are what breaks it.
    return test::ReadingsOf({{"Time:00:00:00", "T1=+1.0'C"},
                             {"Time:00:00:10", "T1=+2.0'C"},
                             {"T1=+3.0'C"},
                             {"Time:00:00:20", "T1=+4.0'C"},
                             {"Time:00:01:40", "T1=+5.0'C"},
                             {"Time:00:01:50", "T1=+6.0'C"}});
}

// One grid row of 50 pixels to a degree from 1, the lowest grid line at y 150.
ChartScale DegreeScale() {
    ChartScale scale;
    scale.plottable = true;
    scale.chartOriginY = 200;
    scale.chartYStep = 1.0F;
    scale.range.chartMin = 1.0F;
    return scale;
}

// Pixel y grows downwards: 1 degree is at 150, 2 at 100 and 6 at -100, above the picture.
int YOf(double degrees) { return 150 - static_cast<int>((degrees - 1.0) * 50); }

TEST(TimeSeriesTest, LinesBreakAtGapsAndLeaveOutRowsWithoutATime) {
    const std::vector<RowReadings> rows = RowsWithAGap();
    const RowTimeline timeline = RowTimeline::Of(rows);
    const auto& timed = timeline.Rows();
    ASSERT_EQ(timed.size(), 5U);
    const TimeMapping mapping{{0.0, 110.0}, 0, 110};  // a pixel a second

    struct Case {
        const char* name;
        // Positions in timed, not table rows: with the third table row left out, position 2 is the
        // row that reads 4.0.
        TimedSpan drawn;
        std::vector<Piece> pieces;
    };
    // The break lies between positions 2 and 3. AcrossTheGap takes positions 1 to 3, which leaves
    // a single point after the gap; it is still a piece of its own.
    for (const Case& tested : {
             Case{"Whole", {0, 5},
                  {{{0, YOf(1)}, {10, YOf(2)}, {20, YOf(4)}}, {{100, YOf(5)}, {110, YOf(6)}}}},
             Case{"AcrossTheGap", {1, 4}, {{{10, YOf(2)}, {20, YOf(4)}}, {{100, YOf(5)}}}},
             Case{"AfterTheGap", {3, 5}, {{{100, YOf(5)}, {110, YOf(6)}}}},
         }) {
        SCOPED_TRACE(tested.name);
        // The breaks are found over all five timed rows even when fewer are drawn. The resulting
        // lists are indexed by sensor.
        const SeriesPieceLists lines = ReducedTimeSeriesLines(
            DegreeScale(), rows, SensorBit(0) | SensorBit(1), timed, tested.drawn,
            LineBreaks(timed, {0, 5}), mapping);
        EXPECT_EQ(lines[0], tested.pieces);
        EXPECT_TRUE(lines[1].empty()) << "a sensor without readings has no piece";
    }
}

TEST(TimeSeriesTest, AnUnplottableScaleGivesNoPiece) {
    const std::vector<RowReadings> rows = RowsWithAGap();
    const RowTimeline timeline = RowTimeline::Of(rows);
    ChartScale scale = DegreeScale();
    // Rows, sensor and span would otherwise give points, so the empty list is due to this flag
    // alone.
    scale.plottable = false;
    const SeriesPieceLists lines = ReducedTimeSeriesLines(scale, rows, SensorBit(0), timeline.Rows(),
                                                          {0, 5}, {}, {{0.0, 110.0}, 0, 110});
    EXPECT_TRUE(lines[0].empty());
}

// An hour of rows every 10 s from 10:00, then, after a pause of an hour, another.
std::vector<RowReadings> TwoHoursWithAPause() {
    std::vector<std::vector<std::string>> cells;
    for (int part = 0; part < 2; ++part) {
        for (int i = 0; i <= 360; ++i) {
            // Each part has 361 rows, both ends included: 10:00:00 to 11:00:00, then, 7200 s on,
            // 12:00:00 to 13:00:00. Part 0 with i = 61 gives 36610 s, written as 10:10:10.
            const int seconds = 10 * 3600 + part * 7200 + i * 10;
            char time[32];
            std::snprintf(time, sizeof time, "Time:%02d:%02d:%02d", seconds / 3600,
                          seconds / 60 % 60, seconds % 60);
            cells.push_back({time, "T1=+" + std::to_string(20 + i % 5) + ".0'C"});
        }
    }
    return test::ReadingsOf(cells);
}

// A fixed width per byte makes the layout independent of the fonts on the machine.
int TextWidth(std::string_view text) { return 7 * static_cast<int>(text.size()); }

TEST(TimeChartTest, TheAxisCarriesItsCaptionTicksAndLabelsAndTheLineStopsAtThePause) {
    const std::vector<RowReadings> rows = TwoHoursWithAPause();
    const RowTimeline timeline = RowTimeline::Of(rows);
    for (const ChartAxis axis : {ChartAxis::kClock, ChartAxis::kElapsed}) {
        SCOPED_TRACE(std::string(AxisCaption(axis)));
        // From 10:00 to 13:00, the first timed row to the last, so the outer ends of the lines
        // fall on the ends of the axis.
        const TimeSpan view = WholeTimeSpan(timeline);
        const TimeAxisLayout time{axis, &timeline, view, TextWidth};
        const ChartPicture picture =
            LayoutTimeChart({700, 500}, rows, ComputeRange(rows, TimeViewRows(timeline, view)),
                            0x01, 0.0F, time);
        ASSERT_TRUE(picture.drawn);
        ASSERT_TRUE(picture.scale.plottable);
        const ChartScale& scale = picture.scale;

        // Rebuilt from the axis the picture reports, so that ticks and points can be computed
        // again and compared without fixed pixel numbers.
        const TimeMapping mapping{view, scale.chartOriginX, scale.chartAxisRight};
        // The last argument is how far right a label may reach; a limit other than the layout's
        // own could leave other ticks.
        const TimeTicks ticks = TimeAxisTicks(mapping, axis, AxisZero(axis, timeline), TextWidth,
                                              scale.chartAxisRight - 50 - kTickLabelGap);
        ASSERT_GE(ticks.ticks.size(), 2U);
        std::vector<int> gridXs;
        for (const PixelLine& line : picture.gridLines) {
            // Equal x at both ends picks out the vertical lines.
            if (line.from.x == line.to.x) gridXs.push_back(line.from.x);
        }
        std::vector<std::string> under;
        for (const ChartText& text : picture.texts) {
            if (text.topLeft.y == scale.chartAxisY + 10) under.push_back(text.text);
        }
        std::vector<int> tickXs;
        std::vector<std::string> labels{std::string(AxisCaption(axis))};
        for (const TimeTick& tick : ticks.ticks) {
            tickXs.push_back(tick.x);
            labels.push_back(tick.label);
        }
        EXPECT_EQ(gridXs, tickXs) << "a vertical grid line at each tick, and only there";
        EXPECT_EQ(under, labels) << "the caption, then each tick's label";
        EXPECT_EQ(under[1], axis == ChartAxis::kClock ? "10:00" : "0:00");

        // One sensor gives two series, one on each side of the pause.
        ASSERT_EQ(picture.series.size(), 2U);
        EXPECT_EQ(picture.series[0].points.front().x, scale.chartOriginX);
        EXPECT_EQ(picture.series[0].points.back().x, TimePixelX(mapping, 11 * 3600));
        EXPECT_EQ(picture.series[1].points.front().x, TimePixelX(mapping, 12 * 3600));
        EXPECT_EQ(picture.series[1].points.back().x, scale.chartAxisRight);
    }
}

TEST(TimeChartTest, AStretchDrawsItsLinesOnToTheRowsBeyondItsEnds) {
    const std::vector<RowReadings> rows = TwoHoursWithAPause();
    const RowTimeline timeline = RowTimeline::Of(rows);
    const TimeSpan view{10 * 3600 + 605.0, 10 * 3600 + 1205.0};
    const ChartPicture picture = LayoutTimeChart(
        {700, 500}, rows, ComputeRange(rows, TimeViewRows(timeline, view)), 0x01, 0.0F,
        {ChartAxis::kClock, &timeline, view, TextWidth});
    // The view runs from 10:10:05 to 10:20:05, so rows 61 to 120, at 10:10:10 to 10:20:00, lie in
    // it; 121 is one past the end. The extra parentheses keep the macro from splitting its
    // arguments at the comma inside the braces.
    EXPECT_EQ(TimeViewRows(timeline, view), (RowSpan{61, 121}));
    ASSERT_EQ(picture.series.size(), 1U);
    const TimeMapping mapping{view, picture.scale.chartOriginX, picture.scale.chartAxisRight};
    // Row 60 at 10:10:00 and row 121 at 10:20:10 lie just outside the view and are still joined,
    // so the line reaches both edges of the plot instead of stopping short.
    EXPECT_EQ(picture.series[0].points.front().x, TimePixelX(mapping, 10 * 3600 + 600));
    EXPECT_EQ(picture.series[0].points.back().x, TimePixelX(mapping, 10 * 3600 + 1210));
}

TEST(TimeChartTest, ATableWithoutTimesHasNoRowsInView) {
    const std::vector<RowReadings> rows = test::SensorRows(0, {"+1.0'C", "+2.0'C"});
    const RowTimeline timeline = RowTimeline::Of(rows);
    // WholeTimeSpan gives a span even for an empty timeline, but no row can fall in it.
    EXPECT_EQ(TimeViewRows(timeline, WholeTimeSpan(timeline)).Size(), 0U);
    const ChartPicture picture = LayoutTimeChart(
        {700, 500}, rows, ComputeRange(rows, RowSpan{}), 0x01, 0.0F,
        {ChartAxis::kClock, &timeline, WholeTimeSpan(timeline), TextWidth});
    EXPECT_FALSE(picture.drawn);
}

}  // namespace
}  // namespace zek::chart

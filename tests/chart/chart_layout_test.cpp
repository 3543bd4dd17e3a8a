/*
 * Drives LayoutChart with tables of readings built in memory and compares the picture it returns
 * with fixed pixel values. The short call takes a panel size, a table and a sensor mask; the long
 * one also takes limits from ComputeRange, the Y step of an earlier drawing and a span of rows.
 * ExactSeriesPoints, given the picture's own scale, is a second route to the points of a line.
 * Many numbers refer to one 700 by 500 panel with grid cells of 50 pixels; later cases cover tiny
 * and huge panels, absurd values and a comma locale.
 */
#include "chart/chart_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_palette.h"
#include "chart/chart_range.h"
#include "chart/chart_test_support.h"
#include "chart/comma_locale.h"
#include "chart/series_points.h"

namespace zek::chart {
namespace {

using test::ReadingsOf;
using test::SensorRows;

// On this panel the axes meet at (50, 460), and the lowest grid line, where the bottom of the
// temperature scale sits, is at y 410. Y grows downwards, so a warmer value has a smaller y.
constexpr ChartSize kPanel = {700, 500};
constexpr std::uint32_t kAllSensors = 0xFF;

// Gives the place of the first text equal to the one asked for, or nothing. Comparing the result
// with a point therefore also fails when the text is missing.
std::optional<PixelPoint> PlaceOf(const ChartPicture& picture, const std::string& text) {
    for (const ChartText& t : picture.texts) {
        if (t.text == text) {
            return t.topLeft;
        }
    }
    return std::nullopt;
}

// The texts standing at one height, left to right as they were laid out.
std::vector<std::string> TextsAtY(const ChartPicture& picture, int y) {
    std::vector<std::string> texts;
    for (const ChartText& t : picture.texts) {
        if (t.topLeft.y == y) {
            texts.push_back(t.text);
        }
    }
    return texts;
}

std::vector<int> XsOf(const std::vector<PixelPoint>& points) {
    std::vector<int> xs;
    for (const PixelPoint& p : points) {
        xs.push_back(p.x);
    }
    return xs;
}

// Rows whose T1 value climbs evenly from `low` to `high`.
std::vector<RowReadings> ClimbingRows(int rows, double low, double high) {
    std::vector<std::string> values;
    for (int row = 0; row < rows; ++row) {
        char text[32];
        // The first row gets `low` and the last gets `high`: five rows from 20.3 to 24.6 start
        // with +20.3'C and +21.4'C and end with +24.6'C. The max keeps a single row from dividing
        // by zero.
        std::snprintf(text, sizeof text, "%+.1f'C",
                      low + (high - low) * row / std::max(1, rows - 1));
        values.emplace_back(text);
    }
    return SensorRows(0, values);
}

TEST(LayoutChartTest, FrameAxesAndGridOfA700By500Panel) {
    const ChartPicture picture = LayoutChart(kPanel, ClimbingRows(5, 20.3, 24.6), 0);
    ASSERT_TRUE(picture.drawn);
    EXPECT_EQ(picture.frame.width, 700);
    EXPECT_EQ(picture.frame.height, 500);
    EXPECT_EQ(picture.xAxis, (PixelLine{{50, 460}, {660, 460}}));
    EXPECT_EQ(picture.yAxis, (PixelLine{{50, 460}, {50, 30}}));
    EXPECT_EQ(picture.scale.chartYDivs, 8);
    EXPECT_EQ(picture.scale.chartXDivs, 11);

    // The vectors are compared in order, so the horizontal lines must come first, from the bottom
    // up, then the vertical ones from left to right. 410 up to 60 gives the 8 lines of chartYDivs,
    // 100 to 600 the 11 of chartXDivs.
    std::vector<PixelLine> expected;
    for (int y = 410; y >= 60; y -= 50) {
        expected.push_back({{50, y}, {660, y}});
    }
    for (int x = 100; x <= 600; x += 50) {
        expected.push_back({{x, 460}, {x, 60}});
    }
    EXPECT_EQ(picture.gridLines, expected);

    EXPECT_EQ(PlaceOf(picture, "'C"), (PixelPoint{40, 10}));
    EXPECT_EQ(PlaceOf(picture, "nr.pomiaru"), (PixelPoint{610, 470}));
}

TEST(LayoutChartTest, FewRowsTakeOneGridColumnEach) {
    const std::vector<RowReadings> rows = ClimbingRows(5, 20.3, 24.6);
    const ChartPicture picture = LayoutChart(kPanel, rows, 0);
    // Five rows fit into the 11 columns with one row each, so row index i stands at 50 + 50 * i
    // and the right part of the chart stays empty.
    EXPECT_EQ(picture.scale.chartXStep, 1);
    // Rows 3 and 5 as the table numbers them, under their points; no number right of the last.
    EXPECT_EQ(TextsAtY(picture, 470), (std::vector<std::string>{"nr.pomiaru", "3", "5"}));
    EXPECT_EQ(PlaceOf(picture, "3"), (PixelPoint{150, 470}));
    EXPECT_EQ(PlaceOf(picture, "5"), (PixelPoint{250, 470}));
    EXPECT_EQ(XsOf(ExactSeriesPoints(picture.scale, rows, 0)),
              (std::vector<int>{50, 100, 150, 200, 250}));
}

TEST(LayoutChartTest, ManyRowsAreSpreadOverTheGridColumns) {
    const std::vector<RowReadings> rows = ClimbingRows(30, 20.3, 24.6);
    const ChartPicture picture = LayoutChart(kPanel, rows, 0);
    // 30 rows over 11 columns round up to 3 rows a column. A number stands at every second grid
    // line, so the numbers go up by 6, from 4 at x 100 to 28 at x 500.
    EXPECT_EQ(picture.scale.chartXStep, 3);
    EXPECT_EQ(TextsAtY(picture, 470),
              (std::vector<std::string>{"nr.pomiaru", "4", "10", "16", "22", "28"}));
    EXPECT_EQ(PlaceOf(picture, "4"), (PixelPoint{100, 470}));
    EXPECT_EQ(PlaceOf(picture, "28"), (PixelPoint{500, 470}));
    const std::vector<PixelPoint> points = ExactSeriesPoints(picture.scale, rows, 0);
    ASSERT_EQ(points.size(), 30U);
    EXPECT_EQ(points[3].x, 100) << "the fourth row stands above «4»";
    EXPECT_EQ(points[27].x, 500) << "the 28th row stands above «28»";
    // Row index 29 falls between grid lines: 50 + 29 * 50 / 3 is 533.3, cut to 533.
    EXPECT_EQ(points[29].x, 533);
}

TEST(LayoutChartTest, EveryRowShownIsTheWholeChart) {
    const std::vector<RowReadings> rows = ClimbingRows(30, 20.3, 24.6);
    const ChartPicture whole = LayoutChart(kPanel, rows, kAllSensors);
    const ChartPicture shown =
        LayoutChart(kPanel, rows, ComputeRange(rows, {0, 30}), kAllSensors, 0.0F, {0, 30});
    EXPECT_EQ(TextsAtY(shown, 470), TextsAtY(whole, 470));
    ASSERT_EQ(shown.series.size(), whole.series.size());
    EXPECT_EQ(shown.series[0].points, whole.series[0].points);
}

// Rows 10 to 19 of a climb from 20.3 to 24.6 over 30 rows: their own range, their own numbers,
// their own line across the whole X axis, from the Y axis to the axis' right end.
TEST(LayoutChartTest, AStretchHasItsOwnScaleNumbersAndLine) {
    const std::vector<RowReadings> rows = ClimbingRows(30, 20.3, 24.6);
    const RowSpan stretch = {10, 20};
    const ChartPicture picture =
        LayoutChart(kPanel, rows, ComputeRange(rows, stretch), kAllSensors, 0.0F, stretch);
    // Row index 10 reads 21.8 and index 19 reads 23.1, which widen to 21 and 24; the whole table
    // would give 20 and 25.
    EXPECT_EQ(picture.scale.range.chartPoints, 10);
    EXPECT_EQ(picture.scale.range.chartMin, 21.0F);
    EXPECT_EQ(picture.scale.range.chartMax, 24.0F);
    // The stretch does not follow the grid columns: its points are spread over the full 610
    // pixels, about 67.8 a row, where ten rows at one column each would end at x 500.
    EXPECT_EQ(picture.scale.chartXStep, 0);
    // 610 pixels for 9 row steps: a number every other row, each under its own row's point.
    EXPECT_EQ(TextsAtY(picture, 470), (std::vector<std::string>{"nr.pomiaru", "12", "14", "16"}));
    ASSERT_EQ(picture.series.size(), 1U);
    const std::vector<PixelPoint>& line = picture.series[0].points;
    ASSERT_EQ(line.size(), 10U);
    EXPECT_EQ(line.front().x, 50);
    EXPECT_EQ(line.back().x, 660);
    EXPECT_EQ(PlaceOf(picture, "12")->x, line[1].x);
    EXPECT_EQ(PlaceOf(picture, "14")->x, line[3].x);
    EXPECT_EQ(PlaceOf(picture, "16")->x, line[5].x);
    EXPECT_EQ(line, ExactSeriesPoints(picture.scale, rows, 0, stretch));
}

TEST(LayoutChartTest, TemperatureScaleSitsOnTheGridLines) {
    const std::vector<RowReadings> rows = SensorRows(0, {"+20.3'C", "+22.0'C", "+24.6'C"});
    const ChartPicture picture = LayoutChart(kPanel, rows, 0);
    EXPECT_EQ(picture.scale.range.chartMin, 20.0F);
    EXPECT_EQ(picture.scale.range.chartMax, 25.0F);
    // The 5 degrees between 20 and 25 are shared among the 7 gaps of the 8 grid lines and rounded
    // up, which gives 1 degree a line. Every second line is named, 5 pixels above itself, so 22.0
    // at y 305 belongs to the line at 310, and 26.0 is named although it lies above the maximum.
    EXPECT_EQ(picture.scale.chartYStep, 1.0F);
    EXPECT_EQ(TextsAtY(picture, 405), std::vector<std::string>{"20.0"});
    EXPECT_EQ(PlaceOf(picture, "20.0"), (PixelPoint{15, 405}));
    EXPECT_EQ(PlaceOf(picture, "22.0"), (PixelPoint{15, 305}));
    EXPECT_EQ(PlaceOf(picture, "24.0"), (PixelPoint{15, 205}));
    EXPECT_EQ(PlaceOf(picture, "26.0"), (PixelPoint{15, 105}));
    EXPECT_FALSE(PlaceOf(picture, "21.0"));
    EXPECT_EQ(ExactSeriesPoints(picture.scale, rows, 0)[1], (PixelPoint{100, 310}));
}

// 20.3 as a float lies just below 20.3, the double difference 20.3 - 20 just
// above 0.3: the first point lands one pixel lower than a later one.
TEST(LayoutChartTest, FirstPointReducesTheValueLaterPointsTheDifference) {
    const std::vector<RowReadings> rows = SensorRows(0, {"20.3", "20.3", "24.6"});
    const ChartPicture picture = LayoutChart(kPanel, rows, 0);
    const std::vector<PixelPoint> points = ExactSeriesPoints(picture.scale, rows, 0);
    ASSERT_EQ(points.size(), 3U);
    // 0.3 degrees are 15 pixels above 410. The float falls just short, is cut to 14 pixels and
    // gives 396; the double difference reaches 15 and gives 395.
    EXPECT_EQ(points[0], (PixelPoint{50, 396}));
    EXPECT_EQ(points[1], (PixelPoint{100, 395}));
}

TEST(LayoutChartTest, HiddenLinesLeaveEverythingElse) {
    const std::vector<RowReadings> rows = ClimbingRows(30, 20.3, 24.6);
    const ChartPicture hidden = LayoutChart(kPanel, rows, 0);
    const ChartPicture shown = LayoutChart(kPanel, rows, channelBits[0]);
    EXPECT_TRUE(hidden.drawn);
    EXPECT_TRUE(hidden.series.empty());
    EXPECT_EQ(hidden.gridLines, shown.gridLines);
    // The hidden picture has the hint besides.
    ASSERT_EQ(hidden.texts.size(), shown.texts.size() + 1);
    // Comparing index by index also requires the hint to be the last text, after those both
    // pictures share.
    for (std::size_t i = 0; i < shown.texts.size(); ++i) {
        EXPECT_EQ(hidden.texts[i].text, shown.texts[i].text);
        EXPECT_EQ(hidden.texts[i].topLeft, shown.texts[i].topLeft);
    }
    ASSERT_EQ(shown.series.size(), 1U);
    EXPECT_EQ(shown.series[0].sensor, 0);
}

TEST(LayoutChartTest, WithoutAnyLineAHintSaysHowToChooseOne) {
    const std::string hint = "Wybierz czujniki przyciskami poniżej";
    const std::vector<RowReadings> rows = ClimbingRows(30, 20.3, 24.6);
    const ChartPicture none = LayoutChart(kPanel, rows, 0);
    const auto shown = std::find_if(none.texts.begin(), none.texts.end(),
                                    [&](const ChartText& t) { return t.text == hint; });
    ASSERT_NE(shown, none.texts.end());
    // For this text topLeft holds the middle of the plot: (50 + 660) / 2 is 355 and (30 + 460) / 2
    // is 245.
    EXPECT_TRUE(shown->centred);
    EXPECT_EQ(shown->colour, kFrameColour) << "the axes' colour";
    // The plot runs from (50, 30) to (660, 460) on a 700 x 500 panel.
    EXPECT_EQ(shown->topLeft, (PixelPoint{355, 245}));
    for (const ChartText& t : none.texts) {
        if (t.text != hint) {
            EXPECT_FALSE(t.centred) << t.text;
            EXPECT_EQ(t.colour, kTextColour) << t.text;
        }
    }
    for (const std::uint32_t mask : {channelBits[0], channelBits[7], kAllSensors}) {
        EXPECT_FALSE(PlaceOf(LayoutChart(kPanel, rows, mask), hint)) << "mask " << mask;
    }
    // A table without rows draws nothing, the hint included.
    EXPECT_FALSE(LayoutChart(kPanel, {}, 0).drawn);
    // Bits beyond the eight sensors switch no line on.
    EXPECT_TRUE(PlaceOf(LayoutChart(kPanel, rows, 0x100), hint));
}

TEST(LayoutChartTest, MaskSelectsTheLinesAndT8IsDrawnLast) {
    std::vector<std::vector<std::string>> cells;
    for (int row = 0; row < 4; ++row) {
        std::vector<std::string> rowCells = {"N:" + std::to_string(row), "Time:12:00:00"};
        for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
            rowCells.push_back(std::string(sensorLabels[sensor]) +
                               std::to_string(20 + row + sensor) + "'C");
        }
        cells.push_back(rowCells);
    }
    const std::vector<RowReadings> rows = ReadingsOf(cells);

    const ChartPicture third = LayoutChart(kPanel, rows, 0x04);
    ASSERT_EQ(third.series.size(), 1U);
    EXPECT_EQ(third.series[0].sensor, 2);
    EXPECT_EQ(third.series[0].colour, 0xF61B05U);

    const ChartPicture all = LayoutChart(kPanel, rows, kAllSensors);
    ASSERT_EQ(all.series.size(), kSensorCount);
    for (std::size_t i = 0; i < kSensorCount; ++i) {
        // Position in `series` is drawing order, not sensor number, so the colour has to be looked
        // up by sensor; using i for it would be right only where the two agree.
        EXPECT_EQ(all.series[i].sensor, channelOrder[i]);
        EXPECT_EQ(all.series[i].colour, seriesColours[static_cast<std::size_t>(channelOrder[i])]);
        EXPECT_EQ(all.series[i].points.size(), 4U);
    }
    EXPECT_EQ(all.series.back().sensor, 7);
}

TEST(LayoutChartTest, NoTemperatureMeansNothingIsDrawn) {
    EXPECT_FALSE(LayoutChart(kPanel, {}, kAllSensors).drawn);
    EXPECT_FALSE(LayoutChart(kPanel, SensorRows(3, {"------", "+", "abc"}), kAllSensors).drawn);
    EXPECT_FALSE(LayoutChart(kPanel, ReadingsOf({{"N:1", "Time:12:00:00"}}), kAllSensors).drawn);
}

// Only a drawing with temperatures sets the Y step; one without keeps the step before it,
// while one with temperatures replaces it.
TEST(LayoutChartTest, YStepIsSetOnlyByATableWithTemperatures) {
    const std::vector<RowReadings> none = SensorRows(0, {"------", "abc"});
    // 7.0 plays the step left by an earlier drawing. Without temperatures it comes back unchanged;
    // below, with a range of 20 to 25, it gives way to 1.
    EXPECT_EQ(LayoutChart(kPanel, none, ComputeRange(none), kAllSensors, 7.0F).scale.chartYStep,
              7.0F);
    const std::vector<RowReadings> some = ClimbingRows(5, 20.3, 24.6);
    const ChartPicture fresh = LayoutChart(kPanel, some, 0);
    EXPECT_EQ(LayoutChart(kPanel, some, ComputeRange(some), 0, 7.0F).scale.chartYStep,
              fresh.scale.chartYStep);
    // If the fresh step happened to be 7, the check above would pass even with the old step kept.
    EXPECT_NE(fresh.scale.chartYStep, 7.0F);
}

TEST(LayoutChartTest, OneWholeDegreeGetsOneNumberAndTheLowestGridLine) {
    const std::vector<RowReadings> rows = SensorRows(0, {"23.0", "+ 23", "23.0"});
    const ChartPicture picture = LayoutChart(kPanel, rows, channelBits[0]);
    // Lowest and highest are both 23, so the step is 0. The points must still land on the lowest
    // grid line, a place that dividing by the step could not give.
    EXPECT_EQ(picture.scale.chartYStep, 0.0F);
    EXPECT_EQ(TextsAtY(picture, 405), std::vector<std::string>{"23.0"});
    EXPECT_EQ(picture.texts.size(), 2U + 1U + 1U);  // captions, row number, one temperature
    ASSERT_EQ(picture.series.size(), 1U);
    for (const PixelPoint& p : picture.series[0].points) {
        EXPECT_EQ(p.y, 410);
    }
}

TEST(LayoutChartTest, ASingleReadingIsALineOfOnePoint) {
    for (const std::vector<std::string>& values :
         {std::vector<std::string>{"21.5", "----", "abc"}, std::vector<std::string>{"21.5"}}) {
        const ChartPicture picture = LayoutChart(kPanel, SensorRows(0, values), kAllSensors);
        EXPECT_TRUE(picture.drawn);
        ASSERT_EQ(picture.series.size(), 1U);
        // 21.5 widens to 21 and 22 at one degree a grid line, so the point lies half a cell, 25
        // pixels, above 410. Rows without a number add no points, so both tables give the same
        // line.
        EXPECT_EQ(picture.series[0].points, (std::vector<PixelPoint>{{50, 385}}));
    }
}

// An ice bath: every sensor at 0 °C, as the thermometer sends it, gives axes, grid and lines.
TEST(LayoutChartTest, EverySensorAtZeroIsDrawn) {
    std::vector<std::vector<std::string>> cells;
    for (int row = 0; row < 3; ++row) {
        cells.emplace_back();
        for (const std::string_view label : sensorLabels) {
            cells.back().push_back(std::string(label) + "+ 0.0'C");
        }
    }
    const ChartPicture picture = LayoutChart(kPanel, ReadingsOf(cells), kAllSensors);
    EXPECT_TRUE(picture.drawn);
    // Zero is a reading here, not a sign that nothing was measured. The range is 0 to 0, so the
    // chart has to stay plottable without any height to divide, with every point at y 410.
    EXPECT_TRUE(picture.scale.plottable);
    EXPECT_EQ(TextsAtY(picture, 405), std::vector<std::string>{"0.0"});
    ASSERT_EQ(picture.series.size(), kSensorCount);
    for (const SeriesLine& line : picture.series) {
        EXPECT_EQ(line.points, (std::vector<PixelPoint>{{50, 410}, {100, 410}, {150, 410}}));
    }
}

TEST(LayoutChartTest, LineJoinsTheAcceptedValuesInScanOrder) {
    // Row 1 carries two values in two cells: the line passes both. Row 2's
    // unreadable first value ends its search. Row 3 has no value: bridged.
    // The second value of row 0 is skipped, for the line has only just begun.
    const std::vector<RowReadings> rows = ReadingsOf(
        {{"T1=20", "T1=25"}, {"T1=21", "T1=22"}, {"T1=---", "T1=23"}, {"T2=30"}, {"T1=24"}});
    const ChartPicture picture = LayoutChart(kPanel, rows, channelBits[0]);
    // 20..30: step ceil(10 / 7) = 2 degrees per grid row.
    ASSERT_EQ(picture.scale.chartYStep, 2.0F);
    // With 2 degrees to 50 pixels, 21 lies 25 above 410, 22 lies 50 above and 24 lies 100 above.
    // T2's 30 belongs to no shown line but still stretches the scale; without it the step would be
    // 1.
    const std::vector<PixelPoint> expected = {{50, 410}, {100, 385}, {100, 360}, {250, 310}};
    EXPECT_EQ(ExactSeriesPoints(picture.scale, rows, 0), expected);
    ASSERT_EQ(picture.series.size(), 1U);
    EXPECT_EQ(picture.series[0].points, expected);
}

struct SmallTargetCase {
    const char* name;
    ChartSize size;
    int rows;
    int xDivs;
    int yDivs;
    int xStep;
    bool plottable;
    bool drawn;
};

class SmallTargetTest : public testing::TestWithParam<SmallTargetCase> {};

TEST_P(SmallTargetTest, GivesADefinedPicture) {
    const SmallTargetCase& c = GetParam();
    const ChartPicture picture = LayoutChart(c.size, ClimbingRows(c.rows, 20.3, 24.6), kAllSensors);
    EXPECT_EQ(picture.scale.chartXDivs, c.xDivs);
    EXPECT_EQ(picture.scale.chartYDivs, c.yDivs);
    EXPECT_EQ(picture.scale.chartXStep, c.xStep);
    EXPECT_EQ(picture.scale.plottable, c.plottable);
    EXPECT_EQ(picture.drawn, c.drawn);
    // Lines appear exactly when the scale is plottable; otherwise the list is empty rather than
    // filled with placeless points.
    EXPECT_EQ(picture.series.empty(), !c.plottable);
    EXPECT_GE(picture.scale.chartYStep, 0.0F);
    EXPECT_EQ(picture.gridLines.size(), static_cast<std::size_t>(c.xDivs + c.yDivs));
    // The lowest grid line is named whenever there is one.
    EXPECT_EQ(PlaceOf(picture, "20.0").has_value(), c.yDivs > 0);
}

// Neighbouring sizes mark where the picture changes. One more pixel of width, 155 to 156, brings
// the first vertical line and with it a column for all 30 rows; without one, 3 rows can still be
// plotted but 30 cannot. One more pixel of height, 185 to 186, brings the second horizontal line,
// needed because the range is divided by the gaps between lines. A panel without area is not
// drawn, yet FlatButWide still counts its 11 columns.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallTargetTest,
    testing::Values(SmallTargetCase{"Tiny", {100, 100}, 30, 0, 0, 0, false, true},
                    SmallTargetCase{"NoVerticalLineManyRows", {155, 500}, 30, 0, 8, 0, false, true},
                    SmallTargetCase{"NoVerticalLineFewRows", {155, 500}, 3, 0, 8, 1, true, true},
                    SmallTargetCase{"OneVerticalLine", {156, 500}, 30, 1, 8, 30, true, true},
                    SmallTargetCase{"OneHorizontalLine", {700, 150}, 30, 11, 1, 3, false, true},
                    SmallTargetCase{
                        "StillOneHorizontalLine", {700, 185}, 30, 11, 1, 3, false, true},
                    SmallTargetCase{"TwoHorizontalLines", {700, 186}, 30, 11, 2, 3, true, true},
                    SmallTargetCase{"NoArea", {0, 0}, 30, 0, 0, 0, false, false},
                    SmallTargetCase{"NegativeSize", {-20, -5}, 30, 0, 0, 0, false, false},
                    SmallTargetCase{"FlatButWide", {700, 0}, 30, 11, 0, 3, false, false}),
    [](const testing::TestParamInfo<SmallTargetCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST(LayoutChartTest, HugeTargetIsBounded) {
    const ChartPicture picture =
        LayoutChart({1000000, 1000000}, ClimbingRows(30, 20.3, 24.6), kAllSensors);
    // Each side is cut to 32767 before the grid is counted, so the 653 lines each way come from
    // that size and not from the million asked for.
    EXPECT_EQ(picture.frame.width, 32767);
    EXPECT_EQ(picture.frame.height, 32767);
    EXPECT_EQ(picture.scale.chartYDivs, 653);
    EXPECT_EQ(picture.scale.chartXDivs, 653);
    EXPECT_TRUE(picture.scale.plottable);
}

// Values no thermometer sends, from hand-edited files: the picture stays
// defined, with every point within the clamped pixel range.
TEST(LayoutChartTest, AbsurdTemperaturesStayBounded) {
    constexpr int kLimit = 1 << 20;
    const auto expectBounded = [](const ChartPicture& picture) {
        for (const SeriesLine& line : picture.series) {
            for (const PixelPoint& p : line.points) {
                EXPECT_LE(std::abs(p.x), kLimit + 50);
                EXPECT_LE(std::abs(p.y), kLimit + 460);
            }
        }
        // Temperatures are cut to the nine characters their buffer holds.
        for (const ChartText& t : picture.texts) {
            if (t.topLeft.x == 15) {
                EXPECT_LE(t.text.size(), 9U) << t.text;
            }
        }
    };

    const ChartPicture huge =
        LayoutChart(kPanel, SensorRows(0, {"20", "1e30", "-1e30"}), kAllSensors);
    EXPECT_TRUE(huge.scale.plottable);
    // -1e30 printed in full has over thirty characters; the first nine are the sign, a 1 and seven
    // zeros.
    EXPECT_EQ(PlaceOf(huge, "-10000000"), (PixelPoint{15, 405}));
    ASSERT_EQ(huge.series.size(), 1U);
    expectBounded(huge);

    // A first value of -300 gives way to the next one, so the value before it
    // falls far outside the range.
    const ChartPicture outside =
        LayoutChart(kPanel, SensorRows(0, {"-1e300", "-300", "20", "21"}), kAllSensors);
    ASSERT_EQ(outside.series.size(), 1U);
    // -1e300 lies below the range, so its point is pushed downwards from the lowest grid line at
    // 410, by the limit and no further.
    EXPECT_EQ(outside.series[0].points.front().y, 410 + kLimit);
    expectBounded(outside);

    // The text inf is read as a number, so there is a temperature and the picture is drawn, but an
    // endless range cannot be divided into grid steps and no line is placed.
    const ChartPicture infinite = LayoutChart(kPanel, SensorRows(0, {"20", "inf"}), kAllSensors);
    EXPECT_TRUE(infinite.drawn);
    EXPECT_FALSE(infinite.scale.plottable);
    EXPECT_TRUE(infinite.series.empty());
    expectBounded(infinite);

    const ChartPicture nanFirst = LayoutChart(kPanel, SensorRows(0, {"nan", "20"}), kAllSensors);
    EXPECT_FALSE(nanFirst.scale.plottable);
    EXPECT_TRUE(nanFirst.series.empty());

    const ChartPicture nanLater =
        LayoutChart(kPanel, SensorRows(0, {"20", "nan", "24.5"}), kAllSensors);
    ASSERT_EQ(nanLater.series.size(), 1U);
    // A NaN after a good first value leaves the scale usable and its own point on the lowest grid
    // line; as the first value, above, it spoils the whole scale.
    EXPECT_EQ(nanLater.series[0].points[1], (PixelPoint{100, 410}));
}

TEST(LayoutChartTest, NumbersKeepTheirPointUnderACommaLocale) {
    const test::CommaLocale commaLocale;
    if (!commaLocale.Active()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed (localedef -i pl_PL -f UTF-8 "
                        "pl_PL.UTF-8)";
    }
    // The readings are written out because ClimbingRows prints with snprintf, which would put the
    // locale's comma into them. The numbers checked must read 20.0, not 20,0.
    const ChartPicture picture = LayoutChart(kPanel, SensorRows(0, {"+20.3'C", "+24.6'C"}), 0);
    EXPECT_EQ(TextsAtY(picture, 405), std::vector<std::string>{"20.0"});
    EXPECT_EQ(TextsAtY(picture, 305), std::vector<std::string>{"22.0"});
}

}  // namespace
}  // namespace zek::chart

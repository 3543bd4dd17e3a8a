// The alarm limits as dashed lines: at the height a reading of the limit is drawn, only for
// the shown sensors, and only inside the plot.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/limit_lines.h"
#include "chart/series_points.h"
#include "chart_test_support.h"

namespace zek::chart {
namespace {

using test::ReadingsOf;

constexpr ChartSize kPanel = {700, 500};

// T1 climbs from 10 to 30 °C, T3 stays between 20 and 22 °C.
std::vector<RowReadings> Rows() {
    return ReadingsOf({{"T1=+10.0", "T3=+20.0"},
                       {"T1=+20.0", "T3=+21.0"},
                       {"T1=+30.0", "T3=+22.0"},
                       {"T1=+15.0", "T3=+20.5"}});
}

ChartScale ScaleOf(const std::vector<RowReadings>& rows, ChartSize size = kPanel) {
    return LayoutChart(size, rows, 0xFF).scale;
}

TEST(LimitLines, ALimitLiesWhereAReadingOfItsValueIsDrawnAcrossThePlot) {
    const std::vector<RowReadings> rows = Rows();
    const ChartScale scale = ScaleOf(rows);
    SensorChartLimits limits;
    limits[0] = {15.0, 30.0};
    const std::vector<LimitLine> lines = LayoutLimitLines(scale, channelBits[0], limits);
    ASSERT_EQ(lines.size(), 2u);

    const std::vector<PixelPoint> t1 = ExactSeriesPoints(scale, rows, 0);
    ASSERT_EQ(t1.size(), 4u);
    EXPECT_EQ(lines[0].line.from.y, t1[3].y) << "the low limit, 15 °C, as the fourth reading";
    EXPECT_EQ(lines[1].line.from.y, t1[2].y) << "the high limit, 30 °C, as the third reading";
    for (const LimitLine& limit : lines) {
        EXPECT_EQ(limit.sensor, 0);
        EXPECT_EQ(limit.colour, seriesColours[0]);
        EXPECT_EQ(limit.line.from.y, limit.line.to.y) << "horizontal";
        EXPECT_EQ(limit.line.from.x, scale.chartOriginX);
        EXPECT_EQ(limit.line.to.x, scale.chartAxisRight);
    }
}

struct LimitCase {
    const char* name;
    std::uint32_t shown;
    SensorChartLimits limits;
    std::vector<int> sensorsOfLines;  // in drawing order
};

class LimitLineChoice : public testing::TestWithParam<LimitCase> {};

SensorChartLimits With(int sensor, ChartLimits limits, SensorChartLimits all = {}) {
    all[static_cast<std::size_t>(sensor)] = limits;
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LimitLineChoice,
    testing::Values(
        LimitCase{"NoLimitsNoLines", 0xFF, {}, {}},
        LimitCase{"AHiddenSensorsLimitsAreNotDrawn", channelBits[2], With(0, {15.0, 25.0}), {}},
        LimitCase{"OnlyAHighLimitGivesOneLine", channelBits[0], With(0, {{}, 25.0}), {0}},
        LimitCase{"ALimitAboveThePlotGivesNoLine", channelBits[0], With(0, {15.0, 1000.0}), {0}},
        LimitCase{"ALimitBelowThePlotGivesNoLine", channelBits[0], With(0, {-1000.0, 25.0}), {0}},
        LimitCase{"EachShownSensorInChannelOrder", channelBits[0] | channelBits[2],
                  With(2, {20.5, {}}, With(0, {{}, 25.0})), {0, 2}}),
    [](const testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

TEST_P(LimitLineChoice, DrawsTheseLines) {
    const LimitCase& c = GetParam();
    std::vector<int> sensors;
    for (const LimitLine& line : LayoutLimitLines(ScaleOf(Rows()), c.shown, c.limits)) {
        sensors.push_back(line.sensor);
    }
    EXPECT_EQ(sensors, c.sensorsOfLines);
}

TEST(LimitLines, AChartWithoutAYScaleDrawsNone) {
    const SensorChartLimits limits = With(0, {15.0, 25.0});
    // Too low for two horizontal grid lines: no reading can be placed, nor a limit.
    EXPECT_TRUE(LayoutLimitLines(ScaleOf(Rows(), {700, 150}), 0xFF, limits).empty());
    // Every reading the same whole degree: all lie on the lowest grid line.
    EXPECT_TRUE(LayoutLimitLines(ScaleOf(ReadingsOf({{"T1=+20.0"}, {"T1=+20.0"}})), 0xFF, limits)
                    .empty());
}

}  // namespace
}  // namespace zek::chart

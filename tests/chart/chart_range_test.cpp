/*
 * Checks how ComputeRange scans a table for its lowest and highest temperature and widens them to
 * whole degrees. It also counts the rows, with or without a readable value. In a table without
 * rows both limits stay at kNoTemperature and HasTemperature is false, which keeps that state
 * apart from a real reading of zero. The scan covers all eight sensors, whichever lines a chart
 * shows.
 */
#include "chart/chart_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_test_support.h"

namespace zek::chart {
namespace {

using test::ReadingsOf;
using test::SensorRows;

TEST(ComputeRangeTest, EmptyTableHasNoTemperature) {
    const ChartRange range = ComputeRange({});
    EXPECT_EQ(range.chartPoints, 0);
    EXPECT_EQ(range.chartMin, kNoTemperature);
    EXPECT_EQ(range.chartMax, kNoTemperature);
    EXPECT_FALSE(range.HasTemperature());
}

struct RangeCase {
    const char* name;
    std::vector<std::string> values;  // one row each, for sensor T2=
    float min;
    float max;
};

class ComputeRangeCaseTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ComputeRangeCaseTest, WidensToWholeDegrees) {
    const RangeCase& c = GetParam();
    const ChartRange range = ComputeRange(SensorRows(1, c.values));
    EXPECT_EQ(range.chartPoints, static_cast<int>(c.values.size()));
    // The minimum goes down and the maximum up, also below zero: -5.5 and -2.1 give -6 and -2. A
    // whole value stays as it is, so the two limits can be equal.
    EXPECT_EQ(range.chartMin, c.min);
    EXPECT_EQ(range.chartMax, c.max);
    EXPECT_TRUE(range.HasTemperature());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ComputeRangeCaseTest,
    testing::Values(
        RangeCase{"OneValue", {"+23.4'C"}, 23.0F, 24.0F},
        RangeCase{"OneWholeValue", {"+23.0'C"}, 23.0F, 23.0F},
        RangeCase{"SameWholeValues", {"23.0", "+ 23", "23.00"}, 23.0F, 23.0F},
        RangeCase{"BelowZero", {"- 5.5'C", "-2.1'C"}, -6.0F, -2.0F},
        RangeCase{"UnreadableCellsDoNotDisturb",
                  {"------", "+21.5'C", "abc", "- - -", "22.2"},
                  21.0F,
                  23.0F},
        RangeCase{"ZeroIsATemperature", {"+ 0.0'C", "-0.0'C", "0.0", "+ 10.0'C"}, 0.0F, 10.0F},
        RangeCase{"OnlyZeros", {"+ 0.0'C", "- 0.0'C"}, 0.0F, 0.0F},
        // The first value opens the range by comparison with the "none yet" mark itself.
        RangeCase{"FirstValueOfMinus300IsNotKept", {"-300", "+20.5'C"}, 20.0F, 21.0F},
        RangeCase{"ZeroCounts", {"0.0'C", "+3.5'C"}, 0.0F, 4.0F}),
    [](const testing::TestParamInfo<RangeCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST(ComputeRangeTest, RowsWithoutTemperatureStillCountAsPoints) {
    // The last row has no cells at all and still counts as a point.
    const ChartRange range = ComputeRange(ReadingsOf({{"N:1", "Time:12:00"}, {"T1=21.5"}, {}}));
    EXPECT_EQ(range.chartPoints, 3);
    EXPECT_EQ(range.chartMin, 21.0F);
    EXPECT_EQ(range.chartMax, 22.0F);
}

TEST(ComputeRangeTest, CoversAllEightSensors) {
    // The scan knows nothing of the lines shown: every sensor widens the range.
    const ChartRange range = ComputeRange(ReadingsOf({{"T1=20.5", "T8=-4.5"}, {"T5=30.2"}}));
    EXPECT_EQ(range.chartMin, -5.0F);
    EXPECT_EQ(range.chartMax, 31.0F);
}

TEST(ComputeRangeTest, EveryLabelOfAHandEditedCellCounts) {
    // Within this cell each label counts once: T2's 35.5 sets the maximum to 36, and the second
    // T1, with 90, is passed over.
    const ChartRange range = ComputeRange(ReadingsOf({{"T1=20.5 T2=35.5 T1=90"}}));
    EXPECT_EQ(range.chartMin, 20.0F);
    EXPECT_EQ(range.chartMax, 36.0F);
}

TEST(ComputeRangeTest, OnlyUnreadableCellsGiveNoTemperature) {
    EXPECT_FALSE(ComputeRange(SensorRows(0, {"------", "- - -", "+"})).HasTemperature());
}

}  // namespace
}  // namespace zek::chart

#include "chart/line_breaks.h"

#include <gtest/gtest.h>

#include <vector>

namespace zek::chart {
namespace {

// Timed rows at the given moments, one table row each.
std::vector<TimedRow> RowsAt(const std::vector<RunSeconds>& moments) {
    std::vector<TimedRow> rows;
    for (const RunSeconds moment : moments) {
        rows.push_back({rows.size(), moment});
    }
    return rows;
}

// Rows every `spacing` seconds from `start`, `count` of them.
std::vector<RunSeconds> Steady(RunSeconds start, RunSeconds spacing, int count) {
    std::vector<RunSeconds> moments;
    for (int i = 0; i < count; ++i) {
        moments.push_back(start + spacing * i);
    }
    return moments;
}

std::vector<RunSeconds> Joined(std::vector<RunSeconds> a, const std::vector<RunSeconds>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct BreakCase {
    const char* name;
    std::vector<RunSeconds> moments;
    std::vector<std::size_t> breaks;
};

class LineBreaksTest : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaksTest, BreaksWhereTheMeasurementsStopped) {
    const std::vector<TimedRow> rows = RowsAt(GetParam().moments);
    EXPECT_EQ(LineBreaks(rows, {0, rows.size()}), GetParam().breaks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaksTest,
    testing::Values(
        BreakCase{
            "EverySecondThenAnHoursPause", Joined(Steady(0, 1, 20), Steady(3620, 1, 20)), {20}},
        BreakCase{"ElevenSecondsIsAGapAfterRowsEverySecond",
                  Joined(Steady(0, 1, 10), Steady(20, 1, 10)),
                  {10}},
        BreakCase{"TenSecondsIsNoGap", Joined(Steady(0, 1, 10), Steady(19, 1, 10)), {}},
        BreakCase{"FourMinutesIsNoGapAfterRowsEveryMinute",
                  Joined(Steady(0, 60, 10), Steady(540 + 240, 60, 10)),
                  {}},
        BreakCase{"SixMinutesIsAGapAfterRowsEveryMinute",
                  Joined(Steady(0, 60, 10), Steady(540 + 360, 60, 10)),
                  {10}},
        BreakCase{"SeveralRowsInOneSecond", Joined(Steady(0, 0, 10), Steady(11, 0, 10)), {10}},
        BreakCase{"SeveralPauses",
                  Joined(Joined(Steady(0, 1, 5), Steady(100, 1, 5)), Steady(1000, 1, 5)),
                  {5, 10}},
        // Spacings 10, 10, 10, 30, 30 and the last: the median is 20, the mean of the middle two.
        BreakCase{"EvenCountTakesTheMeanOfTheMiddleSpacings", {0, 10, 20, 30, 60, 90, 191}, {6}},
        BreakCase{"EvenCountJustBelow", {0, 10, 20, 30, 60, 90, 190}, {}},
        BreakCase{"TwoRowsAreAlwaysJoined", {0, 100000}, {}}, BreakCase{"OneRow", {5}, {}},
        BreakCase{"NoRow", {}, {}}),
    [](const testing::TestParamInfo<BreakCase>& param) { return param.param.name; });

TEST(LineBreaksSpanTest, OnlyTheRowsInViewCount) {
    // Rows every minute, then every second with a 30 s pause: in view of the second rows
    // alone the pause is a gap; with the minute rows in view their spacing makes it none.
    const std::vector<TimedRow> rows =
        RowsAt(Joined(Steady(0, 60, 60), Joined(Steady(3600, 1, 20), Steady(3649, 1, 20))));
    EXPECT_EQ(LineBreaks(rows, {60, rows.size()}), std::vector<std::size_t>{80});
    EXPECT_EQ(LineBreaks(rows, {0, rows.size()}), std::vector<std::size_t>{});
    EXPECT_EQ(LineBreaks(rows, {60, rows.size() + 5}), std::vector<std::size_t>{80})
        << "a span past the rows is cut to them";
}

}  // namespace
}  // namespace zek::chart

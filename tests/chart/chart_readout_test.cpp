/*
 * Checks the lines of text that describe one row of the table. ComputeStatistics goes over the
 * rows in view and gathers count, lowest, sum and highest for each sensor; ReadoutLines then
 * writes the row's number and time, followed by one line for each sensor in the mask with its
 * reading and those statistics. It gets the statistics ready made, so they have to be computed
 * from the same table first. CornerAwayFrom picks the side on which the box stands.
 */
#include "chart/chart_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_test_support.h"
#include "chart/comma_locale.h"

namespace zek::chart {
namespace {

using test::ReadingsOf;

// Five rows: T1 everywhere, T2 with a dash in row 1, T3 never a number, T4 a NaN in row 2.
std::vector<RowReadings> Rows() {
    return ReadingsOf({
        {"N:00001", "Time:00:00:01", "T1=+ 21.6'C", "T2=+ 5.0'C", "T3=------", "T4=1.0"},
        {"N:00002", "Time:00:00:02", "T1=+ 18.2'C", "T2=------", "T3=------", "T4=3.0"},
        {"N:00003", "Time:00:00:03", "T1=+ 24.9'C", "T2=- 7.0'C", "T3=", "T4=nan"},
        {"N:00004", "Time:00:00:04", "T1=+ 19.3'C", "T2=+ 2.0'C", "T3=------", "T4=2.0"},
        {"N:00005", "Time:00:00:05", "T1=+ 99.0'C", "T2=+ 9.0'C", "T3=------", "T4=2.0"},
    });
}

struct StatisticsCase {
    const char* name;
    RowSpan shown;
    int sensor;
    std::size_t count;
    double lowest;
    double mean;
    double highest;
};

class StatisticsTest : public testing::TestWithParam<StatisticsCase> {};

TEST_P(StatisticsTest, LeaveOutCellsWithoutANumber) {
    const StatisticsCase& c = GetParam();
    const SensorStatistics s =
        ComputeStatistics(Rows(), c.shown)[static_cast<std::size_t>(c.sensor)];
    EXPECT_EQ(s.count, c.count);
    // Without a single number there is no mean to divide out, so the expected zeros of such cases
    // are placeholders and are not compared.
    if (c.count > 0) {
        EXPECT_EQ(s.lowest, c.lowest);
        EXPECT_DOUBLE_EQ(s.sum / static_cast<double>(s.count), c.mean);
        EXPECT_EQ(s.highest, c.highest);
    }
}

// A span excludes its end: {1, 3} takes rows 1 and 2, so T1 gives (18.2 + 24.9) / 2 = 21.55. An
// end beyond the table stops at the last row, so {3, 100} averages 19.3 and 99.0 to 59.15. A dash
// or a NaN drops out of the count as well as the sum: T2 over {0, 3} is (5 - 7) / 2 = -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsTest,
    testing::Values(StatisticsCase{"AllRowsInView", {0, 4}, 0, 4, 18.2, 21.0, 24.9},
                    StatisticsCase{"OnlyTheRowsInView", {1, 3}, 0, 2, 18.2, 21.55, 24.9},
                    StatisticsCase{"DashLeftOut", {0, 3}, 1, 2, -7.0, -1.0, 5.0},
                    StatisticsCase{"NeverANumber", {0, 5}, 2, 0, 0, 0, 0},
                    StatisticsCase{"NaNLeftOut", {0, 4}, 3, 3, 1.0, 2.0, 3.0},
                    StatisticsCase{"NoRowInView", {3, 3}, 0, 0, 0, 0, 0},
                    StatisticsCase{"BeyondTheTable", {3, 100}, 0, 2, 19.3, 59.15, 99.0}),
    [](const testing::TestParamInfo<StatisticsCase>& p) { return std::string(p.param.name); });

std::vector<std::string> Texts(const std::vector<ReadoutLine>& lines) {
    std::vector<std::string> texts;
    for (const ReadoutLine& line : lines) texts.push_back(line.text);
    return texts;
}

TEST(ReadoutTest, RowNumberTimeThenEachShownSensorWithTheViewsStatistics) {
    const std::vector<RowReadings> rows = Rows();
    const ViewStatistics statistics = ComputeStatistics(rows, {0, 4});
    // Reading and statistics are independent: T2 has a dash in this row but keeps the view's
    // numbers, with a mean of (5 - 7 + 2) / 3 = 0, while T3, without any number in view, gets the
    // dash alone. The row with 99.0 is out of view, so T1's maximum stays 24.9.
    const std::vector<ReadoutLine> lines =
        ReadoutLines("N:01234", "Time:00:20:34", rows[1], statistics, 0x0F);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{
                                "N:01234  Time:00:20:34",
                                "T1 18.2   min 18.2  śr. 21.0  max 24.9",
                                "T2 —   min -7.0  śr. 0.0  max 5.0",
                                "T3 —",
                                "T4 3.0   min 1.0  śr. 2.0  max 3.0",
                            }));
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0].colour, kTextColour);
    for (std::size_t sensor = 0; sensor < 4; ++sensor) {
        EXPECT_EQ(lines[sensor + 1].colour, seriesColours[sensor]) << sensor;
    }
}

// An ice bath: zeros in the thermometer's form are readings like any other, and a mean that
// rounds to zero shows no sign.
TEST(ReadoutTest, ZerosCountAndAMeanNearZeroShowsNoSign) {
    const std::vector<RowReadings> rows = ReadingsOf({
        {"N:1", "Time:1", "T1=+ 0.0'C", "T2=- 0.1'C"},
        {"N:2", "Time:2", "T1=- 0.0'C", "T2=+ 0.0'C"},
        {"N:3", "Time:3", "T1=0.0'C", "T2=+ 0.0'C"},
        {"N:4", "Time:4", "T1=+ 10.0'C", "T2=+ 0.0'C"},
    });
    // T2's mean is -0.1 / 4 = -0.025, which plain rounding to one decimal would print as -0.0. Its
    // minimum of -0.1 keeps the sign, and T1's reading in this row, sent as minus zero, loses it.
    const std::vector<ReadoutLine> lines =
        ReadoutLines("N:2", "Time:2", rows[1], ComputeStatistics(rows, {0, 4}), 0x03);
    EXPECT_EQ(Texts(lines),
              (std::vector<std::string>{"N:2  Time:2", "T1 0.0   min 0.0  śr. 2.5  max 10.0",
                                        "T2 0.0   min -0.1  śr. 0.0  max 0.0"}));
}

TEST(ReadoutTest, OnlyTheShownSensorsInDrawingOrder) {
    const std::vector<RowReadings> rows = Rows();
    // 0x81 chooses T1 and T8. No row has a cell for T8, so its line is a dash without statistics.
    const std::vector<ReadoutLine> lines =
        ReadoutLines("N:00003", "Time:00:00:03", rows[2], ComputeStatistics(rows, {0, 5}), 0x81);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"N:00003  Time:00:00:03",
                                                      "T1 24.9   min 18.2  śr. 36.6  max 99.0",
                                                      "T8 —"}));
    EXPECT_EQ(lines.back().colour, seriesColours[7]);
}

TEST(ReadoutTest, ANamedSensorIsCalledByItsName) {
    const std::vector<RowReadings> rows = Rows();
    measure::SensorNames names;
    names[0] = "Łaźnia";
    names[1] = "nie pokazany";
    EXPECT_EQ(Texts(ReadoutLines("N:00003", "Time:00:00:03", rows[2],
                                 ComputeStatistics(rows, {0, 5}), 0x81, names)),
              (std::vector<std::string>{"N:00003  Time:00:00:03",
                                        "T1 Łaźnia 24.9   min 18.2  śr. 36.6  max 99.0",
                                        "T8 —"}));
}

TEST(ReadoutTest, NoSensorShownGivesTheRowAlone) {
    const std::vector<RowReadings> rows = Rows();
    // The two spaces after the number stay even when the time is empty.
    EXPECT_EQ(Texts(ReadoutLines("N:00001", "", rows[0], ComputeStatistics(rows, {0, 5}), 0)),
              (std::vector<std::string>{"N:00001  "}));
}

TEST(ReadoutTest, CellBytesAreShownAsTheTableShowsThem) {
    const std::vector<RowReadings> rows = Rows();
    // The literal is split because a hex escape takes in every hex digit that follows, so the 1
    // would become part of it. The single bytes B5 and E9 have to come out as µ and é in UTF-8.
    const std::vector<ReadoutLine> lines =
        ReadoutLines("N:\xB5" "1", "Time:\xE9", rows[0], ComputeStatistics(rows, {0, 5}), 0);
    EXPECT_EQ(lines[0].text, "N:µ1  Time:é");
}

TEST(ReadoutTest, NumbersKeepTheirPointUnderACommaLocale) {
    const test::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::vector<RowReadings> rows = Rows();
    const std::vector<ReadoutLine> lines =
        ReadoutLines("N:1", "Time:1", rows[0], ComputeStatistics(rows, {0, 4}), 0x01);
    EXPECT_EQ(lines[1].text, "T1 21.6   min 18.2  śr. 21.0  max 24.9");
}

TEST(ReadoutTest, BoxStandsAwayFromThePointer) {
    ChartScale scale;
    scale.chartOriginX = 50;
    scale.chartAxisRight = 720;
    EXPECT_EQ(CornerAwayFrom(scale, 60), ReadoutCorner::kTopRight);
    // The middle of the axis is (50 + 720) / 2 = 385. A pointer exactly there counts as being on
    // the right, so the box goes left.
    EXPECT_EQ(CornerAwayFrom(scale, 384), ReadoutCorner::kTopRight);
    EXPECT_EQ(CornerAwayFrom(scale, 385), ReadoutCorner::kTopLeft);
    EXPECT_EQ(CornerAwayFrom(scale, 700), ReadoutCorner::kTopLeft);
}

}  // namespace
}  // namespace zek::chart

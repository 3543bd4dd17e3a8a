/*
 * Follows a row's time from text to a place on a clock that runs on over days. A time text is read
 * into seconds, a row takes the time of its first cell with the time label, and RowTimeline lists
 * the rows that have one, adding a day when a time is earlier than that of the timed row before
 * it. Lookups by moment then work on positions in that list, which differ from table rows once a
 * row without a time is left out.
 */
#include "chart/row_timeline.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chart/cell_value.h"
#include "chart/chart_test_support.h"
#include "chart/reading_cache.h"
#include "chart/time_of_day.h"

namespace zek::chart {
namespace {

constexpr RunSeconds kHour = kSecondsPerHour;
constexpr RunSeconds kDay = kSecondsPerDay;

struct TimeTextCase {
    const char* text;  // after the label
    std::optional<std::int32_t> seconds;
};

TEST(TimeOfDayTest, ReadsTheThermometersTimeAndNothingElse) {
    // Minutes and seconds need two digits and stay below 60; hours take one or two digits and may
    // exceed 23, so "99:59:59" is 359999 s. After the seconds only the end or white space may
    // follow.
    const TimeTextCase cases[] = {
        {"14:05:30", 14 * 3600 + 5 * 60 + 30},
        {"00:00:00", 0},
        {"23:59:59", 86399},
        {"9:05:00", 9 * 3600 + 300},      // one hour digit, as a hand edit may write it
        {"  07:00:01", 7 * 3600 + 1},     // white space before
        {"12:00:00 T1=+ 21.7'C", 43200},  // a joined cell goes on after white space
        {"99:59:59", 99 * 3600 + 3599},   // a device counting hours from its start
        {"12:60:00", std::nullopt},
        {"12:00:60", std::nullopt},
        {"12:0:00", std::nullopt},
        {"12:00:0", std::nullopt},
        {"120:00:00", std::nullopt},
        {"12:00:000", std::nullopt},
        {"12:00:00x", std::nullopt},
        {"12:00", std::nullopt},
        {"12.00.00", std::nullopt},
        {"-1:00:00", std::nullopt},
        {"", std::nullopt},
        {"--:--:--", std::nullopt},
    };
    for (const TimeTextCase& c : cases) {
        EXPECT_EQ(ReadTimeText(c.text), c.seconds) << "«" << c.text << "»";
    }
}

std::optional<std::int32_t> TimeOfRow(const std::vector<std::string>& cells) {
    return test::ReadingsOf({cells}).front().TimeOfDay();
}

TEST(TimeOfDayTest, RowTakesTheTimeOfItsFirstCellWithTheTimeLabel) {
    EXPECT_EQ(TimeOfRow({"N:00001", "Time:00:20:34", "T1=+ 21.7'C"}), 20 * 60 + 34);
    EXPECT_EQ(TimeOfRow({"N:1 Time:01:00:00 T1=5"}), 3600) << "a joined record";
    EXPECT_EQ(TimeOfRow({"N:00001", "T1=+ 21.7'C"}), std::nullopt) << "no time cell";
    EXPECT_EQ(TimeOfRow({"N:1", "Time:xx", "Time:01:00:00"}), std::nullopt)
        << "the first time label decides, as a sensor's first label does";
    EXPECT_EQ(TimeOfRow({std::string(kReadableCellBytes, ' ') + "Time:01:00:00"}), std::nullopt)
        << "a label past the readable part is not looked for";
    RowReadings row = test::ReadingsOf({{"Time:02:00:00", "T1=5"}}).front();
    EXPECT_EQ(row.ValueOf(0), 5.0) << "the time leaves the temperatures as they were";
}

TEST(TimeOfDayTest, CacheReadsTheTimeAgainWhenTheRowChanges) {
    test::FakeTable table;
    table.AppendRow(test::RecordRow(1, {}));
    ReadingCache cache(test::kTableColumns);
    cache.Refresh(table);
    EXPECT_EQ(cache.Rows()[0].TimeOfDay(), 12 * kHour);
    // Only the time cell changes; the cache must then give 48600 s, not the 43200 s it held.
    table.SetCell(0, 1, "Time:13:30:00");
    cache.Refresh(table);
    EXPECT_EQ(cache.Rows()[0].TimeOfDay(), 13 * kHour + 30 * 60);
}

// A table's time cells: a time text, or nothing for a row without a time.
struct DayCountCase {
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    std::vector<std::optional<std::string>> times;
    // The first timed row keeps its own time as its seconds; later ones count on from the same
    // midnight.
    std::vector<TimedRow> expected;
};

class DayCountTest : public testing::TestWithParam<DayCountCase> {};

std::vector<RowReadings> TableOf(const std::vector<std::optional<std::string>>& times) {
    std::vector<std::vector<std::string>> rows;
    for (const std::optional<std::string>& time : times) {
        // A row without a time still has the label, followed by dashes, which are refused as a
        // time.
        rows.push_back({"N:1", time ? "Time:" + *time : "Time:--:--:--", "T1=5"});
    }
    return test::ReadingsOf(rows);
}

TEST_P(DayCountTest, PlacesEveryTimedRowOnTheRunsClock) {
    // The rows are gone after this line, so the checks rest on what the timeline itself keeps.
    const RowTimeline timeline = RowTimeline::Of(TableOf(GetParam().times));
    const std::vector<TimedRow>& rows = timeline.Rows();
    ASSERT_EQ(rows.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].row, GetParam().expected[i].row) << i;
        EXPECT_EQ(rows[i].seconds, GetParam().expected[i].seconds) << i;
    }
}

// An equal time stays on the same day; only an earlier one adds a day. In SeveralDays, 18:00 to
// 06:00 and 12:00 to 06:00 each add one, and 06:00 to 05:00 a third. After 30:00:00 the time
// 01:00:00 has to become 49 h, as 25 h would still lie before 30 h.
INSTANTIATE_TEST_SUITE_P(
    Tables, DayCountTest,
    testing::Values(
        DayCountCase{
            "OneDay",
            {"08:00:00", "08:00:01", "08:00:01", "09:30:00"},
            {{0, 8 * kHour}, {1, 8 * kHour + 1}, {2, 8 * kHour + 1}, {3, 9 * kHour + 1800}}},
        DayCountCase{"AcrossMidnight",
                     {"23:59:58", "23:59:59", "00:00:00", "00:00:01"},
                     {{0, kDay - 2}, {1, kDay - 1}, {2, kDay}, {3, kDay + 1}}},
        DayCountCase{"SeveralDays",
                     {"12:00:00", "18:00:00", "06:00:00", "12:00:00", "06:00:00", "05:00:00"},
                     {{0, 12 * kHour},
                      {1, 18 * kHour},
                      {2, kDay + 6 * kHour},
                      {3, kDay + 12 * kHour},
                      {4, 2 * kDay + 6 * kHour},
                      {5, 3 * kDay + 5 * kHour}}},
        DayCountCase{"RowsWithoutATimeAreLeftOut",
                     {std::nullopt, "23:00:00", std::nullopt, std::nullopt, "01:00:00"},
                     {{1, 23 * kHour}, {4, kDay + kHour}}},
        DayCountCase{"ADayIsCountedAgainstTheLastTimedRow",
                     {"22:00:00", std::nullopt, "23:00:00", std::nullopt, "22:30:00"},
                     {{0, 22 * kHour}, {2, 23 * kHour}, {4, kDay + 22 * kHour + 1800}}},
        DayCountCase{"HoursPastADayKeepGoingRight",
                     {"30:00:00", "01:00:00"},
                     {{0, 30 * kHour}, {1, 2 * kDay + kHour}}},
        DayCountCase{"NoTimeAtAll", {std::nullopt, std::nullopt}, {}}),
    [](const testing::TestParamInfo<DayCountCase>& param) { return param.param.name; });

TEST(DayCounterTest, WorksOnAnySequenceOfTimes) {
    // A table whose oldest rows went keeps counting from its new first row.
    const std::vector<std::optional<std::int32_t>> times = {std::nullopt, 86000, 100, 90};
    // 100 after 86000 starts a new day, 86400 + 100 = 86500, and 90 after 100 starts another,
    // giving 172890. Count takes its times through a function, so no table is needed here.
    const RowTimeline timeline =
        RowTimeline::Count(times.size(), [&times](std::size_t row) { return times[row]; });
    ASSERT_EQ(timeline.Rows().size(), 3u);
    EXPECT_EQ(timeline.Rows()[1].seconds, kDay + 100);
    EXPECT_EQ(timeline.Rows()[2].seconds, 2 * kDay + 90);
}

class TimelineLookupTest : public testing::Test {
protected:
    // Rows 1, 2, 4 and 5 at 10, 20, 20 and 40 s; rows 0 and 3 have no time.
    const std::vector<std::optional<std::int32_t>> times_ = {std::nullopt, 10, 20,
                                                             std::nullopt, 20, 40};
    // Members are initialised in the order they are declared, so times_ must stay above timeline_,
    // which is built from it.
    const RowTimeline timeline_ =
        RowTimeline::Count(times_.size(), [this](std::size_t row) { return times_[row]; });
};

TEST_F(TimelineLookupTest, WithinTakesTheRowsOfAClosedSpan) {
    const TimedSpan all = timeline_.Within(10.0, 40.0);
    EXPECT_EQ(all.first, 0u);
    EXPECT_EQ(all.last, 4u);
    // The result is a range of positions in Rows(), last being one past the end. The limit 20.0 is
    // included, so both rows at 20 s, positions 1 and 2, belong to it.
    const TimedSpan middle = timeline_.Within(10.5, 20.0);
    EXPECT_EQ(middle.first, 1u);
    EXPECT_EQ(middle.last, 3u);
    EXPECT_EQ(timeline_.Within(21.0, 39.0).Size(), 0u);
    EXPECT_EQ(timeline_.Within(50.0, 60.0).Size(), 0u);
}

TEST_F(TimelineLookupTest, NearestPrefersTheEarlierOfTwoAsNear) {
    EXPECT_EQ(timeline_.Nearest(0.0), 0u);
    EXPECT_EQ(timeline_.Nearest(14.9), 0u);
    // 15 is 5 s from both 10 and 20, the one tie among these moments.
    EXPECT_EQ(timeline_.Nearest(15.0), 0u);
    EXPECT_EQ(timeline_.Nearest(15.1), 1u);
    EXPECT_EQ(timeline_.Nearest(20.0), 1u) << "the first of the rows at that moment";
    EXPECT_EQ(timeline_.Nearest(31.0), 3u);
    EXPECT_EQ(timeline_.Nearest(1e12), 3u);
    // Position 3 is table row 5, since rows 0 and 3 are not in the list.
    EXPECT_EQ(timeline_.Rows()[*timeline_.Nearest(31.0)].row, 5u);
    EXPECT_EQ(RowTimeline().Nearest(5.0), std::nullopt);
}

}  // namespace
}  // namespace zek::chart

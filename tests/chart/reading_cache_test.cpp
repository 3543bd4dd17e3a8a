/*
 * Measures how sparingly a ReadingCache reads its table: the fake table counts cell reads, and the
 * tests compare that count, or the rows held, with what changed since the last refresh. The usual
 * course is one Refresh to fill the cache, a change to the table, then a second Refresh whose cost
 * and result are checked. The fixture makes values predictable: sensor s of a row appended at
 * place r reads r + s.
 */
#include "chart/reading_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chart/chart_test_support.h"

namespace zek::chart {
namespace {

using test::FakeTable;
using test::kTableColumns;
using test::RecordRow;

std::array<std::string, kSensorCount> Temperatures(double first) {
    std::array<std::string, kSensorCount> values;
    // Temperatures(3) gives "+3.000000'C" for sensor 0 and "+10.000000'C" for sensor 7.
    for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
        values[sensor] = "+" + std::to_string(first + static_cast<double>(sensor)) + "'C";
    }
    return values;
}

// The value of sensor n in a row, as the cache holds it.
double ValueOf(const RowReadings& row, int sensor) {
    for (const SensorReading& reading : row.Readings()) {
        if (reading.sensor == sensor && reading.accepted) {
            return reading.value;
        }
    }
    // An ASSERT cannot stand in a function that returns a value, so a missing or rejected reading
    // is noted as a failure and the test goes on with 0.0.
    ADD_FAILURE() << "no reading for sensor " << sensor;
    return 0.0;
}

class ReadingCacheTest : public testing::Test {
protected:
    void AppendRows(int count) {
        for (int i = 0; i < count; ++i) {
            // Taken before the row is added, so it equals the row's place. After a deletion from
            // the front, numbers repeat.
            const int number = table_.RowCount();
            table_.AppendRow(RecordRow(number, Temperatures(number)));
        }
    }
    // Refreshes and tells how many cells the refresh read.
    long CellsReadByRefresh() {
        const long before = table_.CellReads();
        cache_.Refresh(table_);
        return table_.CellReads() - before;
    }

    FakeTable table_;
    ReadingCache cache_{kTableColumns};
};

TEST_F(ReadingCacheTest, FirstRefreshReadsEveryRowOnce) {
    AppendRows(5);
    EXPECT_EQ(CellsReadByRefresh(), 5 * kTableColumns);
    ASSERT_EQ(cache_.Rows().size(), 5U);
    EXPECT_EQ(cache_.Rows()[3].Readings().size(), kSensorCount);
    EXPECT_DOUBLE_EQ(ValueOf(cache_.Rows()[3], 7), 10.0);
}

TEST_F(ReadingCacheTest, UnchangedTableIsNotReadAgain) {
    AppendRows(5);
    cache_.Refresh(table_);
    EXPECT_EQ(CellsReadByRefresh(), 0);
    EXPECT_EQ(cache_.Refresh(table_), 0U);
}

TEST_F(ReadingCacheTest, OnlyTheWrittenRowIsReadAgain) {
    AppendRows(5);
    cache_.Refresh(table_);
    table_.SetCell(2, test::SensorColumn(4), "T5=-7.5'C");
    // One changed cell costs its whole row, kTableColumns reads, while the other rows cost none.
    EXPECT_EQ(CellsReadByRefresh(), kTableColumns);
    EXPECT_DOUBLE_EQ(ValueOf(cache_.Rows()[2], 4), -7.5);
    EXPECT_DOUBLE_EQ(ValueOf(cache_.Rows()[1], 4), 5.0);
}

TEST_F(ReadingCacheTest, NewRowsAreReadAlone) {
    AppendRows(5);
    cache_.Refresh(table_);
    AppendRows(2);
    EXPECT_EQ(cache_.Refresh(table_), 2U);
    ASSERT_EQ(cache_.Rows().size(), 7U);
    EXPECT_DOUBLE_EQ(ValueOf(cache_.Rows()[6], 0), 6.0);
}

// A full table drops its oldest rows as new ones come: the rows held move up with them and
// only the new rows are read.
TEST_F(ReadingCacheTest, FollowsRowsMovedUpByADeletion) {
    AppendRows(6);
    cache_.Refresh(table_);
    table_.DeleteFrontRows(2);
    EXPECT_EQ(CellsReadByRefresh(), 0);
    ASSERT_EQ(cache_.Rows().size(), 4U);
    for (int row = 0; row < 4; ++row) {
        EXPECT_DOUBLE_EQ(ValueOf(cache_.Rows()[static_cast<std::size_t>(row)], 0), row + 2.0);
    }
    // Rows 3, 4 and 5 are left and the new one lands at place 3. Both changes meet a single
    // refresh, which must tell the moved rows from the new one.
    table_.DeleteFrontRows(1);
    AppendRows(1);
    EXPECT_EQ(CellsReadByRefresh(), kTableColumns);
    ASSERT_EQ(cache_.Rows().size(), 4U);
    EXPECT_DOUBLE_EQ(ValueOf(cache_.Rows()[0], 0), 3.0);
    EXPECT_DOUBLE_EQ(ValueOf(cache_.Rows()[2], 0), 5.0);
    EXPECT_DOUBLE_EQ(ValueOf(cache_.Rows()[3], 0), 3.0) << "the new row, numbered by its place";
}

TEST_F(ReadingCacheTest, ShrinksWithTheTableAndRereadsRowsItDropped) {
    AppendRows(6);
    cache_.Refresh(table_);
    table_.TruncateRows(2);
    EXPECT_EQ(CellsReadByRefresh(), 0);
    EXPECT_EQ(cache_.Rows().size(), 2U);

    // Once a refresh has seen the table empty, nothing may be kept: the three rows added next are
    // read in full, though the first two carry the same temperatures as before.
    table_.TruncateRows(0);
    cache_.Refresh(table_);
    EXPECT_TRUE(cache_.Rows().empty());

    AppendRows(3);
    EXPECT_EQ(CellsReadByRefresh(), 3 * kTableColumns);
    EXPECT_DOUBLE_EQ(ValueOf(cache_.Rows()[2], 1), 3.0);
}

}  // namespace
}  // namespace zek::chart

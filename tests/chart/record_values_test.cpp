#include "chart/record_values.h"

#include <gtest/gtest.h>

#include <string>

#include "measure/record_labels.h"

namespace zek::chart {
namespace {

using Values = std::vector<std::optional<double>>;

// Rows whose T1 reads `first`, `first` + 1 …, T2 "-----" (no number) and the rest nothing.
measure::MeasurementTable TableOfRows(int rows, int first) {
    measure::MeasurementTable table;
    for (int row = 0; row < rows; ++row) {
        // The update only views its cells: they live until the row is stored.
        const std::string number = "N:" + std::to_string(row + 1);
        const std::string t1 = "T1=+" + std::to_string(first + row) + ".5'C";
        measure::RowUpdate update;
        update[0] = number;
        update[2] = t1;
        update[3] = "T2=-----'C";
        table.StoreRecord(update);
    }
    return table;
}

Values Expected(double t1) {
    Values values(measure::kSensorCount);
    values[0] = t1;
    return values;
}

TEST(LatestRecordValues, TheLatestRowsOldestFirstAndNoMoreThanTheTableHolds) {
    const measure::MeasurementTable table = TableOfRows(3, 20);
    const struct {
        std::size_t records;
        std::vector<Values> expected;
    } cases[] = {
        {0, {}},
        {1, {Expected(22.5)}},
        {2, {Expected(21.5), Expected(22.5)}},
        // More than the table holds (its oldest already dropped): the rows there are.
        {5, {Expected(20.5), Expected(21.5), Expected(22.5)}},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.records);
        EXPECT_EQ(LatestRecordValues(table, tested.records), tested.expected);
    }
    EXPECT_TRUE(LatestRecordValues(measure::MeasurementTable(), 2).empty());
}

}  // namespace
}  // namespace zek::chart

/*
 * Checks how RowReadings turns the text of a row's cells into a list of sensor readings. AddCell
 * is called cell after cell on one row and the readings add up; Readings() is then compared with a
 * plain search for each label, or with results known beforehand for overlong cells and cells
 * without labels.
 */
#include "chart/row_readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chart/cell_value.h"
#include "chart/sensor_labels.h"

namespace zek::chart {
namespace {

// A row's readings must be what reading every label of every cell one by
// one gives: the range and the lines rely on that order and on those values.
TEST(RowReadingsTest, AgreesWithReadingEachLabelOfEachCell) {
    const std::vector<std::string> cells = {
        "N:17",       "Time:12:00:01",  "T1=+ 21.7'C", "T8=-4.5'C",
        "T2=------",  "T3=5 T1=7 T3=9", "T1=T2=5",     "T4==T4=6",
        "xT5=1.5T5=", "=T6=0.0'C==",    "T7",          "T7=",
        "=",          "T9=5 T0=4",      "t1=5",        "T2=nan T6=inf T8=0x10",
    };
    RowReadings row;
    std::vector<SensorReading> expected;
    for (const std::string& cell : cells) {
        row.AddCell(cell);
        for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
            // A label that is present gives a reading even when no number follows it, with
            // accepted false and 0.0 as its value. Each sensor counts once per cell, in sensor
            // order: "T3=5 T1=7 T3=9" gives one reading for T1, then one for T3.
            if (cell.find(sensorLabels[sensor]) != std::string::npos) {
                const std::optional<double> value = ReadCellValue(cell, sensorLabels[sensor]);
                expected.push_back(
                    {value.value_or(0.0), static_cast<std::uint8_t>(sensor), value.has_value()});
            }
        }
    }
    const ReadingList readings = row.Readings();
    ASSERT_EQ(readings.size(), expected.size());
    for (std::size_t i = 0; i < readings.size(); ++i) {
        EXPECT_EQ(readings[i].sensor, expected[i].sensor) << i;
        EXPECT_EQ(readings[i].accepted, expected[i].accepted) << i;
        // A NaN is unequal even to itself, so its value is not compared.
        if (expected[i].accepted && !std::isnan(expected[i].value)) {
            EXPECT_EQ(readings[i].value, expected[i].value) << i;
        }
    }
}

TEST(RowReadingsTest, ReadsOnlyTheReadablePartOfEachCell) {
    RowReadings row;
    // Three cells around the limit: the label T1= starts just past it; T3= lies 3 MiB of spaces
    // after T2, which is read; T4= fills the last three readable bytes, so its 6 falls outside.
    row.AddCell(std::string(kReadableCellBytes, '=') + "T1=5");
    row.AddCell("T2=7'C" + std::string(3 << 20, ' ') + "T3=9");
    row.AddCell(std::string(kReadableCellBytes - 3, 'T') + "T4=6");
    ASSERT_EQ(row.Readings().size(), 2u);
    EXPECT_EQ(row.Readings()[0].sensor, 1);
    EXPECT_EQ(row.Readings()[0].value, 7.0);
    EXPECT_EQ(row.Readings()[1].sensor, 3);
    EXPECT_FALSE(row.Readings()[1].accepted) << "its value lies past the readable part";
}

TEST(RowReadingsTest, CellsWithoutLabelsGiveNothing) {
    const std::vector<std::string> cells = {"", "N:1", "Time:12:00:00", "T1", "T1:5", "=5", "T9=4"};
    RowReadings row;
    for (const std::string& cell : cells) {
        row.AddCell(cell);
    }
    EXPECT_TRUE(row.Readings().empty());
}

}  // namespace
}  // namespace zek::chart

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/row_readings.h"
#include "chart/sensor_labels.h"

namespace zek::chart::test {

inline constexpr int kTableColumns = 10;
// Sensor n's column in a table laid out like the measurement table.
inline constexpr int SensorColumn(int sensor) { return 2 + sensor; }

// A table shaped like the measurement table: ten cell texts per row, a row
// cursor, and a stamp per row that a write or a move changes. Counts every
// cell read, so a test sees what a refresh touched.
class FakeTable {
public:
    using Row = std::array<std::string, kTableColumns>;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    std::uint64_t RowStamp(int row) const { return stamps_[static_cast<std::size_t>(row)]; }
    std::string_view Cell(int row, int column) const {
        ++cellReads_;
        return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }

    void AppendRow(const Row& cells) {
        rows_.push_back(cells);
        stamps_.push_back(++lastStamp_);
    }
    void SetCell(int row, int column, std::string text) {
        rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
        stamps_[static_cast<std::size_t>(row)] = ++lastStamp_;
    }
    // Rows move up and keep their stamps, as the table's rows keep their contents.
    void DeleteFrontRows(int count) {
        rows_.erase(rows_.begin(), rows_.begin() + count);
        stamps_.erase(stamps_.begin(), stamps_.begin() + count);
    }
    void TruncateRows(int count) {
        rows_.resize(static_cast<std::size_t>(count));
        stamps_.resize(static_cast<std::size_t>(count));
    }

    long CellReads() const { return cellReads_; }

private:
    std::vector<Row> rows_;
    std::vector<std::uint64_t> stamps_;
    std::uint64_t lastStamp_ = 0;
    mutable long cellReads_ = 0;
};

// A record as the thermometer's rows carry it, with the sensor values given
// as the texts after their labels.
inline FakeTable::Row RecordRow(int number, const std::array<std::string, kSensorCount>& values) {
    FakeTable::Row row;
    row[0] = "N:" + std::to_string(number);
    row[1] = "Time:12:00:00";
    for (int sensor = 0; sensor < static_cast<int>(kSensorCount); ++sensor) {
        row[static_cast<std::size_t>(SensorColumn(sensor))] =
            std::string(sensorLabels[static_cast<std::size_t>(sensor)]) +
            values[static_cast<std::size_t>(sensor)];
    }
    return row;
}

// One row per cell list, the cells in column order.
inline std::vector<RowReadings> ReadingsOf(const std::vector<std::vector<std::string>>& rows) {
    std::vector<RowReadings> readings(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const std::string& cell : rows[row]) {
            readings[row].AddCell(cell);
        }
    }
    return readings;
}

// One row per value text, each row holding only the given sensor's cell.
inline std::vector<RowReadings> SensorRows(int sensor, const std::vector<std::string>& values) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& value : values) {
        rows.push_back({std::string(sensorLabels[static_cast<std::size_t>(sensor)]) + value});
    }
    return ReadingsOf(rows);
}

}  // namespace zek::chart::test

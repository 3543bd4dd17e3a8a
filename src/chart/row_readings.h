#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "chart/sensor_labels.h"

namespace zek::chart {

// What one sensor label in one cell gave.
struct SensorReading {
    double value = 0.0;       // meaningful only when accepted
    std::uint8_t sensor = 0;  // index into sensorLabels
    bool accepted = false;
};

// A row's readings in scan order, as a view of the row's own storage.
class ReadingList {
public:
    ReadingList(const SensorReading* first, std::size_t count) : first_(first), count_(count) {}

    const SensorReading* begin() const { return first_; }
    const SensorReading* end() const { return first_ + count_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const SensorReading& operator[](std::size_t i) const { return first_[i]; }

private:
    const SensorReading* first_;
    std::size_t count_;
};

// Every sensor label of one table row, read once when the row is written.
//
// A row from the thermometer has one label per sensor column, but a
// hand-edited file may put several labels in one cell or the same label in
// several cells. The range takes every accepted value in scan order, and a
// sensor's line stops searching a row at a value it cannot accept, so the
// readings keep the scan order: by column, and within a cell by label.
class RowReadings {
public:
    // Adds the labels of the row's next cell; cells come in column order.
    void AddCell(std::string_view cellText);

    ReadingList Readings() const {
        return {more_.empty() ? few_.data() : more_.data(), count_};
    }

    // The sensor's value in this row as a reader sees it: its first reading in scan order,
    // when that was accepted.
    std::optional<double> ValueOf(int sensor) const;

private:
    void Add(const SensorReading& reading);

    // A row from the thermometer has one reading per sensor: they stay within the row, so a
    // full table of rows costs no allocation per row. A hand-edited row with more labels keeps
    // all its readings in `more_`.
    std::array<SensorReading, kSensorCount> few_{};
    std::vector<SensorReading> more_;
    std::size_t count_ = 0;
};

// Adds `columns` cells of one row of any table that offers Cell(row, column) to `readings`.
template <typename Table>
void ReadRowInto(RowReadings& readings, const Table& table, std::size_t row, int columns) {
    for (int column = 0; column < columns; ++column) {
        readings.AddCell(table.Cell(row, column));
    }
}

// The readings of `columns` cells of one row.
template <typename Table>
RowReadings ReadRow(const Table& table, std::size_t row, int columns) {
    RowReadings readings;
    ReadRowInto(readings, table, row, columns);
    return readings;
}

}  // namespace zek::chart

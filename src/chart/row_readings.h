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
    // The readings kept within the row: values, and sensors with kAcceptedTag for the accepted.
    static constexpr std::uint8_t kAcceptedTag = 0x80;

    ReadingList(const double* values, const std::uint8_t* tags, std::size_t count)
        : values_(values), tags_(tags), more_(nullptr), count_(count) {}
    ReadingList(const SensorReading* more, std::size_t count)
        : values_(nullptr), tags_(nullptr), more_(more), count_(count) {}

    SensorReading operator[](std::size_t i) const {
        if (more_ != nullptr) {
            return more_[i];
        }
        return {values_[i], static_cast<std::uint8_t>(tags_[i] & ~kAcceptedTag),
                (tags_[i] & kAcceptedTag) != 0};
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    class Iterator {
    public:
        Iterator(const ReadingList& list, std::size_t i) : list_(&list), i_(i) {}
        SensorReading operator*() const { return (*list_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return i_ != other.i_; }

    private:
        const ReadingList* list_;
        std::size_t i_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, count_}; }

private:
    const double* values_;
    const std::uint8_t* tags_;
    const SensorReading* more_;
    std::size_t count_;
};

// Every sensor label of one table row, read once when the row is written;
// only each cell's readable part (cell_value.h) is looked at.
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
        if (more_.empty()) {
            return {values_.data(), tags_.data(), count_};
        }
        return {more_.data(), more_.size()};
    }

    // The sensor's value in this row as a reader sees it: its first reading in scan order,
    // when that was accepted.
    std::optional<double> ValueOf(int sensor) const;

    // The row's time of day in seconds (time_of_day.h), read from the first cell holding the
    // time label, as the time axes place the row; nothing when that cell's time is unreadable
    // or no cell holds the label.
    std::optional<std::int32_t> TimeOfDay() const {
        return timeOfDay_ == kNoTime ? std::nullopt : std::optional<std::int32_t>(timeOfDay_);
    }

private:
    static constexpr std::int32_t kNoTime = -1;

    void Add(const SensorReading& reading);

    // A row from the thermometer has one reading per sensor: they stay within the row, packed,
    // so a full table of rows costs no allocation per row and few bytes. A hand-edited row with
    // more labels keeps all its readings in `more_`.
    std::array<double, kSensorCount> values_{};
    std::array<std::uint8_t, kSensorCount> tags_{};
    std::uint8_t count_ = 0;
    // Whether a cell with the time label has come: only the first one counts.
    bool timeLabelSeen_ = false;
    std::int32_t timeOfDay_ = kNoTime;
    std::vector<SensorReading> more_;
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

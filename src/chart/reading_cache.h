#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chart/row_readings.h"

namespace zek::chart {

// The readings of the filled rows of a table, kept between drawings so that
// each cell is read when it is written, not on every drawing.
//
// The table tells a row's changes by its stamp, RowStamp(row), which changes
// whenever a cell of the row is written or the row is emptied or moved, and
// never comes back to a row with other contents (a table-wide count of
// writes does both). A refresh reads again exactly the rows whose stamp
// differs from the one it read them at, and rows it has not held before.
// Rows deleted from the table's front (a full table dropping its oldest row)
// move every row up with its stamp: the rows held move up with them and are
// not read again.
class ReadingCache {
public:
    // `columns`: how many cells of each row hold readings (the table's columns).
    explicit ReadingCache(int columns) : columns_(columns) {}

    // Follows the table's rows 0 to RowCount() - 1, growing or shrinking with
    // it. Works with any table offering RowCount(), RowStamp(row) and
    // Cell(row, column). Returns how many rows were read.
    template <typename Table>
    std::size_t Refresh(const Table& table);

    // The readings of rows 0 to RowCount() - 1 as of the last refresh.
    const std::vector<RowReadings>& Rows() const { return rows_; }

private:
    // Finds the table's first row among the rows held by its stamp and drops the rows
    // held before it. Only saves reading: the refresh checks every row's stamp after it.
    template <typename Table>
    void FollowFrontDeletion(const Table& table);

    int columns_;
    std::vector<RowReadings> rows_;
    std::vector<std::uint64_t> stamps_;
};

template <typename Table>
void ReadingCache::FollowFrontDeletion(const Table& table) {
    if (stamps_.empty() || table.RowCount() <= 0) return;
    const std::uint64_t first = table.RowStamp(0);
    if (first == stamps_.front()) return;
    const auto moved = std::find(stamps_.begin() + 1, stamps_.end(), first);
    if (moved == stamps_.end()) return;
    const auto deleted = moved - stamps_.begin();
    rows_.erase(rows_.begin(), rows_.begin() + deleted);
    stamps_.erase(stamps_.begin(), moved);
}

template <typename Table>
std::size_t ReadingCache::Refresh(const Table& table) {
    FollowFrontDeletion(table);
    const auto tableRows = table.RowCount();
    const std::size_t rowCount = tableRows > 0 ? static_cast<std::size_t>(tableRows) : 0;
    const std::size_t rowsHeld = rows_.size() < rowCount ? rows_.size() : rowCount;
    const bool shrinks = rows_.size() > rowCount;
    rows_.resize(rowsHeld);
    stamps_.resize(rowsHeld);
    if (shrinks) {
        // A cleared or replaced table gives back what its rows held here too.
        rows_.shrink_to_fit();
        stamps_.shrink_to_fit();
    }

    std::size_t rowsRead = 0;
    for (std::size_t row = 0; row < rowsHeld; ++row) {
        const std::uint64_t stamp = table.RowStamp(row);
        if (stamps_[row] == stamp) {
            continue;
        }
        rows_[row] = ReadRow(table, row, columns_);
        stamps_[row] = stamp;
        ++rowsRead;
    }
    // New rows are read where they are kept, with no copy. Room for a whole load at once, and
    // growth by doubling while rows come one by one.
    if (rows_.capacity() < rowCount) {
        const std::size_t room = rowCount > 2 * rows_.capacity() ? rowCount : 2 * rows_.capacity();
        rows_.reserve(room);
        stamps_.reserve(room);
    }
    for (std::size_t row = rowsHeld; row < rowCount; ++row) {
        ReadRowInto(rows_.emplace_back(), table, row, columns_);
        stamps_.push_back(table.RowStamp(row));
        ++rowsRead;
    }
    return rowsRead;
}

}  // namespace zek::chart

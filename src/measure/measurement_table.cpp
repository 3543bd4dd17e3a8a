/*
 * Keeps the rows and their stamps in two parallel vectors that grow and lose rows together, so one
 * index serves both. Writes into a row go through WriteRow, which gives it a fresh stamp. Parsed
 * records and file rows both land at the cursor rowCount_, once EnsureRowExists has grown the grid
 * if needed.
 */
#include "measure/measurement_table.h"

#include <algorithm>

namespace zek::measure {

MeasurementTable::MeasurementTable() : rows_(kInitialRows), stamps_(kInitialRows, kEmptyRowStamp) {}

std::uint64_t MeasurementTable::RowStamp(std::size_t row) const {
    return row < stamps_.size() ? stamps_[row] : kEmptyRowStamp;
}

// The counter is raised before use, so the first stamp is 1 and a written row is never mistaken
// for kEmptyRowStamp. Callers make sure the row exists.
void MeasurementTable::WriteRow(std::size_t row, const RowUpdate& update) {
    rows_[row].Update(update);
    stamps_[row] = ++lastStamp_;
}

std::string_view MeasurementTable::Cell(std::size_t row, std::size_t column) const {
    return row < rows_.size() ? rows_[row].Cell(column) : std::string_view{};
}

const PackedRow& MeasurementTable::Row(std::size_t row) const {
    // Static, so the returned reference stays valid after the call.
    static const PackedRow kEmpty;
    return row < rows_.size() ? rows_[row] : kEmpty;
}

bool MeasurementTable::SetCell(std::size_t row, std::size_t column, std::string_view bytes) {
    if (column >= kColumns) return false;
    RowUpdate update;
    update[column] = bytes;
    return UpdateRow(row, update);
}

bool MeasurementTable::UpdateRow(std::size_t row, const RowUpdate& update) {
    if (row >= rows_.size()) return false;
    WriteRow(row, update);
    ++version_;
    return true;
}

void MeasurementTable::AppendRows(std::size_t count) {
    rows_.resize(rows_.size() + count);
    stamps_.resize(rows_.size(), kEmptyRowStamp);
    ++version_;
}

void MeasurementTable::DeleteRows(std::size_t position, std::size_t count) {
    if (position >= rows_.size()) return;
    const auto first = static_cast<std::ptrdiff_t>(position);
    // Capping against the rows left avoids overflow in position + count: with 20 rows, position 18
    // and count 5, two rows go.
    const auto last = first + static_cast<std::ptrdiff_t>(std::min(count, rows_.size() - position));
    rows_.erase(rows_.begin() + first, rows_.begin() + last);
    stamps_.erase(stamps_.begin() + first, stamps_.begin() + last);
    ++version_;
}

void MeasurementTable::ClearCells() {
    for (auto& row : rows_) row.Clear();
    std::fill(stamps_.begin(), stamps_.end(), kEmptyRowStamp);
    ++version_;
}

bool MeasurementTable::StoreRecord(const RowUpdate& fields) {
    const bool anyField = WritesAnyCell(fields);
    // At 65534 filled rows the cursor steps back to 65533, the new record goes there, and the
    // count is 65534 again.
    if (anyField && rowCount_ >= kMaxRows) {
        // The newest rows stay in order: the oldest leaves the top, the new one comes last.
        DeleteRows(0, 1);
        --rowCount_;
        ++rowsDropped_;
    }
    EnsureRowExists(rowCount_);
    if (anyField) {
        WriteRow(rowCount_, fields);
        ++recordsStored_;
        ++rowCount_;
    }
    ++version_;
    return anyField;
}

void MeasurementTable::StoreFileRow(const RowUpdate& cells, bool closesRow) {
    EnsureRowExists(rowCount_);
    WriteRow(rowCount_, cells);
    if (closesRow) {
        ++rowCount_;
        EnsureRowExists(rowCount_);
    }
    ++version_;
}

void MeasurementTable::ClearTable() { EmptyAndShrink(kInitialRows - 1); }

void MeasurementTable::ClearForLoad() { EmptyAndShrink(kInitialRows); }

void MeasurementTable::EnsureRowExists(std::size_t row) {
    if (row >= rows_.size()) AppendRows(row + 1 - rows_.size());
}

void MeasurementTable::EmptyAndShrink(std::size_t rowsSpared) {
    ClearCells();
    // With rowCount_ at 25, ClearTable deletes 6 rows and ClearForLoad 5. The cursor is reset only
    // afterwards, because this count depends on it.
    if (rowCount_ > rowsSpared) DeleteRows(0, rowCount_ - rowsSpared);
    // A full table's row list alone holds a megabyte: an emptied table gives it back.
    rows_.shrink_to_fit();
    stamps_.shrink_to_fit();
    rowCount_ = 0;
    ++version_;
}

}  // namespace zek::measure

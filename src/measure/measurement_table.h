#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "measure/packed_row.h"
#include "measure/record_labels.h"

namespace zek::measure {

// The only store of measurements: the grid's rows of cell texts, kept as the
// exact bytes the thermometer or a file gave, and the row cursor `rowCount`.
//
// Rows are only ever appended at the end or deleted from the front, so a view
// of the table can follow it by comparing Rows() and RowsDropped() before and
// after a call.
class MeasurementTable {
public:
    // The grid starts with this many empty rows.
    static constexpr std::size_t kInitialRows = 20;
    // The most filled rows the table holds: a load takes no more, and once records have
    // filled them, each new record drops the oldest row from the front.
    static constexpr std::size_t kMaxRows = 65534;

    MeasurementTable();

    // Number of grid rows, filled or not.
    std::size_t Rows() const { return rows_.size(); }
    // `rowCount`: rows holding a measurement, and the row the next one fills.
    std::size_t RowCount() const { return rowCount_; }
    // The first of the latest `records` rows stored, or 0 when the table holds fewer (its
    // oldest already dropped): the rows from here to RowCount() are those records.
    std::size_t LatestRowsStart(std::size_t records) const {
        return rowCount_ - (records < rowCount_ ? records : rowCount_);
    }
    // Changes with every modification, so a reader can tell its copy is stale.
    std::uint64_t Version() const { return version_; }
    // Rows the record parser has filled since the table was made; never goes back, so the
    // difference across a call counts the records it stored, also once the table is full.
    std::uint64_t RecordsStored() const { return recordsStored_; }
    // Rows a record has dropped from the front of the full table since the table was made;
    // never goes back, so the difference across a call tells how far every row moved up.
    std::uint64_t RowsDropped() const { return rowsDropped_; }

    // Tells a reader which rows changed since it last looked: a row's stamp is
    // new after every write into it, kEmptyRowStamp while it is empty, and
    // moves with the row when rows before it are deleted. Stamps are never
    // reused, so an equal stamp means equal contents.
    static constexpr std::uint64_t kEmptyRowStamp = 0;
    std::uint64_t RowStamp(std::size_t row) const;
    // The stamp of the latest write: rows stamped above a reader's last look changed since.
    std::uint64_t LastStamp() const { return lastStamp_; }

    // The cell's bytes; empty for an empty cell or a position outside the grid.
    std::string_view Cell(std::size_t row, std::size_t column) const;
    // A row's cells together; an empty row for a position outside the grid.
    const PackedRow& Row(std::size_t row) const;

    // Grid primitives. A position outside the grid changes nothing and gives false.
    bool SetCell(std::size_t row, std::size_t column, std::string_view bytes);
    bool UpdateRow(std::size_t row, const RowUpdate& update);
    void AppendRows(std::size_t count);
    // Deletes what exists of the `count` rows from `position` on; `rowCount` stays.
    void DeleteRows(std::size_t position, std::size_t count);
    // Every cell becomes empty; the rows and `rowCount` stay.
    void ClearCells();

    // The record parser's write: when at least one field was given and the table
    // holds kMaxRows filled rows, drops the oldest row first; adds a row when
    // `rowCount` has reached the grid's end, writes the fields into row
    // `rowCount` and, when at least one field was given, advances `rowCount`.
    // Returns whether a row was filled.
    bool StoreRecord(const RowUpdate& fields);

    // The file reader's write into row `rowCount`. When the cells close the row
    // (its "T8=" cell was read), `rowCount` advances and a row is added when it
    // has reached the grid's end, so the grid keeps one empty row after a load.
    void StoreFileRow(const RowUpdate& cells, bool closesRow);

    // Emptying by the user's clear command: empties every cell, deletes
    // `rowCount` - 19 rows from the front when `rowCount` >= 20, and sets
    // `rowCount` to 0.
    void ClearTable();
    // Emptying at the start of a file load: empties every cell, deletes
    // `rowCount` - 20 rows from the front when `rowCount` > 20, and sets
    // `rowCount` to 0. The clear deletes one row more than the load: the
    // table's length after each is part of the program's visible behaviour, so
    // the two are not evened out.
    void ClearForLoad();

private:
    // Makes row `row` exist. With `rowCount` never past the grid's end this
    // adds at most the one row of the parser's rule.
    void EnsureRowExists(std::size_t row);
    // Empties every cell, deletes `rowCount` - `rowsSpared` rows from the front
    // when that is positive, and sets `rowCount` to 0.
    void EmptyAndShrink(std::size_t rowsSpared);
    void WriteRow(std::size_t row, const RowUpdate& update);

    std::vector<PackedRow> rows_;
    std::vector<std::uint64_t> stamps_;  // one per row
    std::uint64_t lastStamp_ = kEmptyRowStamp;
    std::size_t rowCount_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t recordsStored_ = 0;
    std::uint64_t rowsDropped_ = 0;
};

}  // namespace zek::measure

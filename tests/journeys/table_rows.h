#pragma once
// The measurement table as a journey reads it: filled rows as byte strings, the sequence
// number a row carries, and the measurement file those rows make.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/grid.h>

#include "measure/record_labels.h"
#include "program/program_state.h"

namespace zek::test {

using Row = std::array<std::string, measure::kColumns>;

// The filled rows, exactly as the table holds them.
inline std::vector<Row> TableRows() {
    const auto& table = program::state().table;
    std::vector<Row> rows(table.RowCount());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < measure::kColumns; ++c) rows[r][c] = table.Cell(r, c);
    }
    return rows;
}

// The number in a row's "N:" cell; nothing when the cell holds none.
inline std::optional<std::uint64_t> SequenceOf(const Row& row) {
    const std::string& cell = row[0];
    if (cell.rfind("N:", 0) != 0 || cell.size() == 2) return std::nullopt;
    std::uint64_t number = 0;
    for (std::size_t i = 2; i < cell.size(); ++i) {
        if (cell[i] < '0' || cell[i] > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(cell[i] - '0');
    }
    return number;
}

inline std::optional<std::uint64_t> LastSequence() {
    const auto& table = program::state().table;
    if (table.RowCount() == 0) return std::nullopt;
    Row last;
    last[0] = table.Cell(table.RowCount() - 1, 0);
    return SequenceOf(last);
}

// What the grid shows in `row` is the text of `cells`, character for byte (records are ASCII).
inline bool GridShows(int row, const Row& cells) {
    const wxGrid* grid = program::state().measurementGrid;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (grid->GetCellValue(row, static_cast<int>(c)) != wxString::FromAscii(cells[c].c_str()))
            return false;
    }
    return true;
}

// A measurement file of these rows: every cell followed by ';', no line breaks.
inline std::string FileText(const std::vector<Row>& rows) {
    std::string text;
    for (const Row& row : rows) {
        for (const std::string& cell : row) text += cell + ';';
    }
    return text;
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace zek::test

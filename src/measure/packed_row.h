#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "measure/record_labels.h"

namespace zek::measure {

// Cells to write into one row: a value replaces the cell's bytes, an empty
// optional keeps what the cell holds.
using RowUpdate = std::array<std::optional<std::string_view>, kColumns>;

inline bool WritesAnyCell(const RowUpdate& update) {
    return std::any_of(update.begin(), update.end(),
                       [](const auto& cell) { return cell.has_value(); });
}

// The ten cells of one table row in a single heap block: the cells' end
// offsets followed by their bytes. A full table holds some 65,000 rows, and
// ten separate strings per row would cost several times the bytes they carry.
// An all-empty row holds no block at all.
class PackedRow {
public:
    // The longest a row's bytes may grow; the offsets are 32 bits wide.
    static constexpr std::size_t kMaxBytes = UINT32_MAX;

    std::string_view Cell(std::size_t column) const;

    // The row in the measurement file: every cell followed by `separator`. FileBytes() tells
    // the size; WriteFileText() writes it at `out` and returns the end. One pass over the
    // block, as the journal does this on the GUI thread for every row it is handed.
    std::size_t FileBytes() const { return (block_ ? block_[kColumns - 1] : 0) + kColumns; }
    char* WriteFileText(char* out, char separator) const;

    // Rebuilds the row with the update applied. The update may view this row's
    // own bytes. Should the row outgrow kMaxBytes, the written cells keep only
    // their leading bytes that fit.
    void Update(const RowUpdate& update);

    void Clear() { block_.reset(); }

private:
    // kColumns end offsets, then the bytes; a 32-bit word array keeps the
    // offsets aligned without any cast of a byte pointer.
    std::unique_ptr<std::uint32_t[]> block_;
};

}  // namespace zek::measure

/*
 * Packs a row's cells into one block, where each cell begins at the end offset of the one before
 * it. Reading slices that block, while an update gathers views of old and new cells and copies
 * them into a new block.
 */
#include "measure/packed_row.h"

#include <algorithm>
#include <cstring>

namespace zek::measure {

namespace {

// The cells' bytes follow the end offsets.
char* BytesOf(std::uint32_t* block) { return reinterpret_cast<char*>(block + kColumns); }

}  // namespace

std::string_view PackedRow::Cell(std::size_t column) const {
    if (!block_ || column >= kColumns) return {};
    // For cells of 3, 0 and 4 bytes the offsets are 3, 3 and 7, so the third cell spans bytes 3 to
    // 7.
    const std::uint32_t begin = column == 0 ? 0 : block_[column - 1];
    return {BytesOf(block_.get()) + begin, block_[column] - begin};
}

char* PackedRow::WriteFileText(char* out, char separator) const {
    if (!block_) return std::fill_n(out, kColumns, separator);
    const char* bytes = BytesOf(block_.get());
    std::uint32_t begin = 0;
    for (std::size_t column = 0; column < kColumns; ++column) {
        const std::uint32_t end = block_[column];
        out = std::copy(bytes + begin, bytes + end, out);
        *out++ = separator;
        begin = end;
    }
    return out;
}

void PackedRow::Update(const RowUpdate& update) {
    std::array<std::string_view, kColumns> cells;
    std::size_t total = 0;
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (!update[column]) {
            cells[column] = Cell(column);
            total += cells[column].size();
        }
    }
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (update[column]) {
            // Kept cells are totalled first, so only written cells are cut, and the subtraction
            // cannot wrap below zero.
            cells[column] = update[column]->substr(0, kMaxBytes - total);
            total += cells[column].size();
        }
    }
    if (total == 0) {
        block_.reset();
        return;
    }
    // Rounds the bytes up to whole words: 5 bytes take 2 words after the 10 offsets, 12 in all.
    const std::size_t words =
        kColumns + (total + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t);
    // Left uninitialised on purpose: every byte that is ever read is written below.
    std::unique_ptr<std::uint32_t[]> block(new std::uint32_t[words]);
    std::uint32_t end = 0;
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (!cells[column].empty()) {
            std::memcpy(BytesOf(block.get()) + end, cells[column].data(), cells[column].size());
        }
        end += static_cast<std::uint32_t>(cells[column].size());
        block[column] = end;
    }
    // The old block must live until here, as kept cells still view it.
    block_ = std::move(block);
}

}  // namespace zek::measure

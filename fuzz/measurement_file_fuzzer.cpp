// Measurement file bytes of any shape are loaded into an emptied table, the way the load
// command reads a chosen file; what was loaded is then saved and loaded again.
//
// Input: one byte that picks the progress range from kProgressRanges (the window's gauge has
// 100), then the file bytes.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fuzz_invariant.h"
#include "measure/measurement_file.h"
#include "measure/measurement_table.h"

namespace {

using zek::measure::kCellSeparator;
using zek::measure::kColumns;
using zek::measure::kLastColumn;
using zek::measure::kMaxLoadRows;
using zek::measure::LoadOutcome;
using zek::measure::MeasurementTable;
using zek::measure::recordLabels;

constexpr std::array<int, 8> kProgressRanges = {100, 1, 0, -1, 7, 1000, 65535, INT_MAX};

struct LoadedFile {
    MeasurementTable table;
    LoadOutcome outcome;
    std::vector<int> progress;
};

LoadedFile Load(std::string_view bytes, int progressRange) {
    LoadedFile loaded;
    loaded.table.ClearForLoad();
    zek::measure::ProgressSink sink;
    sink.range = progressRange;
    sink.report = [&loaded](int value) { loaded.progress.push_back(value); };
    loaded.outcome = zek::measure::LoadMeasurementText(bytes, loaded.table, sink);
    return loaded;
}

// The reader's view of the file: the bytes up to the first NUL.
std::string_view FileText(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

// The progress values a full read reports: range x consumed / total after each separator,
// each change once, then 0.
std::vector<int> ExpectedProgress(std::string_view text, int range) {
    std::vector<int> values;
    if (range > 0 && !text.empty()) {
        for (std::size_t at = text.find(kCellSeparator); at != std::string_view::npos;
             at = text.find(kCellSeparator, at + 1)) {
            const auto value = static_cast<int>(static_cast<std::uint64_t>(range) * (at + 1) /
                                                text.size());
            if (values.empty() || values.back() != value) values.push_back(value);
        }
    }
    values.push_back(0);
    return values;
}

void CheckProgress(const LoadedFile& loaded, std::string_view text, int range) {
    const std::vector<int> expected = ExpectedProgress(text, range);
    const std::vector<int>& heard = loaded.progress;
    ZEK_FUZZ_REQUIRE(!heard.empty() && heard.back() == 0);
    if (!loaded.outcome.rowsLimitReached) {
        ZEK_FUZZ_REQUIRE(heard == expected);
        return;
    }
    // A load cut short by the row limit has heard the first of those values, then 0.
    ZEK_FUZZ_REQUIRE(heard.size() <= expected.size());
    ZEK_FUZZ_REQUIRE(std::equal(heard.begin(), heard.end() - 1, expected.begin()));
}

// A piece without the C white space at its ends.
std::string_view Trimmed(std::string_view piece) {
    constexpr std::string_view kCWhiteSpace = " \t\n\v\f\r";
    while (!piece.empty() && kCWhiteSpace.find(piece.front()) != std::string_view::npos) {
        piece.remove_prefix(1);
    }
    while (!piece.empty() && kCWhiteSpace.find(piece.back()) != std::string_view::npos) {
        piece.remove_suffix(1);
    }
    return piece;
}

// The pieces of the text that end with a separator, trimmed: the only texts a cell may hold.
std::unordered_set<std::string_view> Pieces(std::string_view text) {
    std::unordered_set<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(kCellSeparator); at != std::string_view::npos;
         at = text.find(kCellSeparator, start)) {
        pieces.insert(Trimmed(text.substr(start, at - start)));
        start = at + 1;
    }
    return pieces;
}

// The first column, in label order, whose label the text holds; kColumns when none.
std::size_t ColumnOfText(std::string_view text) {
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (text.find(recordLabels[column]) != std::string_view::npos) return column;
    }
    return kColumns;
}

void CheckTable(const LoadedFile& loaded, std::string_view text) {
    const MeasurementTable& table = loaded.table;
    const std::size_t rowCount = table.RowCount();
    ZEK_FUZZ_REQUIRE(rowCount <= kMaxLoadRows);
    ZEK_FUZZ_REQUIRE(loaded.outcome.rowsRead == rowCount);
    ZEK_FUZZ_REQUIRE(!loaded.outcome.rowsLimitReached || rowCount == kMaxLoadRows);
    // The grid keeps one empty row after the last closed one, and never shrinks below its start.
    ZEK_FUZZ_REQUIRE(table.Rows() == std::max(MeasurementTable::kInitialRows, rowCount + 1));

    const auto pieces = Pieces(text);
    for (std::size_t row = 0; row < table.Rows(); ++row) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            const std::string_view cell = table.Cell(row, column);
            if (cell.empty()) continue;
            // Only the closed rows and the one being read when the file ended hold cells.
            ZEK_FUZZ_REQUIRE(row <= rowCount);
            ZEK_FUZZ_REQUIRE(pieces.count(cell) == 1);
            ZEK_FUZZ_REQUIRE(ColumnOfText(cell) == column);
        }
        // A closed row is closed by its "T8=" cell.
        if (row < rowCount) ZEK_FUZZ_REQUIRE(!table.Cell(row, kLastColumn).empty());
    }
}

// Saving the loaded rows and loading the saved bytes gives the same rows back: every cell
// came from one piece, so it holds no separator, has no white space at its ends and carries the
// label of its own column.
void CheckRoundTrip(const MeasurementTable& first) {
    const std::string saved = zek::measure::SerializeTable(first);
    const LoadedFile second = Load(saved, kProgressRanges[0]);
    ZEK_FUZZ_REQUIRE(!second.outcome.rowsLimitReached);
    ZEK_FUZZ_REQUIRE(second.table.RowCount() == first.RowCount());
    for (std::size_t row = 0; row < first.RowCount(); ++row) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            ZEK_FUZZ_REQUIRE(second.table.Cell(row, column) == first.Cell(row, column));
        }
    }
    ZEK_FUZZ_REQUIRE(zek::measure::SerializeTable(second.table) == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int range = kProgressRanges[data[0] % kProgressRanges.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const LoadedFile loaded = Load(bytes, range);
    const std::string_view text = FileText(bytes);
    CheckProgress(loaded, text, range);
    CheckTable(loaded, text);
    CheckRoundTrip(loaded.table);
    return 0;
}

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "measure/measurement_table.h"

namespace zek::measure {

// The measurement file: the cell texts of rows 0 to `rowCount` - 1, ten per
// row, each followed by this separator; no header and no line breaks.
inline constexpr char kCellSeparator = ';';

// The most filled rows a load takes: as many as the table holds.
inline constexpr std::size_t kMaxLoadRows = MeasurementTable::kMaxRows;

// Where the progress of a load goes, as range x consumed / total.
struct ProgressSink {
    int range = 0;
    std::function<void(int value)> report;
};

struct LoadOutcome {
    // Rows closed by a "T8=" cell.
    std::size_t rowsRead = 0;
    // The load stopped at kMaxLoadRows filled rows with labelled cells still
    // unread; the rows read before stay in the table.
    bool rowsLimitReached = false;
    // The text ends at its first NUL byte: its offset in the bytes, when there was one.
    std::optional<std::size_t> nulOffset;
};

// The file bytes of the table's filled rows.
std::string SerializeTable(const MeasurementTable& table);

// Appends to `text` the file bytes of the rows of the last `count` records the record parser
// stored, oldest first: the last `count` filled rows. At most the table's rows exist to be
// given.
void AppendLatestRecords(const MeasurementTable& table, std::size_t count, std::string& text);

// The whole rows of a text that may end in the middle of a row, as the loader reads them.
struct ClosedRows {
    // Rows closed by a "T8=" cell in the text.
    std::size_t rowsInText = 0;
    // The text of the last rows kept, from a row's start to the end of the last closed row:
    // the loader reads from it exactly those rows. A cut-off row after them is left out.
    std::string_view text;
    std::size_t rowsKept = 0;
};

// The last `maxRows` closed rows of `bytes`, cut as LoadMeasurementText cuts the text.
ClosedRows LastClosedRows(std::string_view bytes, std::size_t maxRows);

// Reads measurement file bytes into the table, from row `rowCount` on; the
// caller empties the table first. The text ends at the first NUL byte. Each
// piece before a separator, without the white space at its ends, goes into the
// column of the first label, in column order, that it contains; a piece with
// no label is skipped. After a "T8=" piece the next row begins. Text after the
// last separator is ignored.
// The sink hears each change of the progress value and 0 at the end.
LoadOutcome LoadMeasurementText(std::string_view bytes, MeasurementTable& table,
                                const ProgressSink& progress);

}  // namespace zek::measure

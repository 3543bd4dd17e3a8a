// Received bytes, cut into arbitrary pieces, travel through the receive ring into the table:
// the worker's side stores each piece as one pass over the port would (what the ring has no
// room for waits for the next pass), and the GUI thread's record processing takes the pending
// bytes out on its ticks. Both sides are called in turn on this one thread, which is what the
// park handshake makes of them.
//
// Input: one plan byte, the piece sizes it announces, then the received bytes.
//   plan bits 0-2: how many piece-size bytes follow (1 to 8); the sizes are used in turn;
//   plan bits 3-5: worker passes per processing tick, less one (a busy GUI thread lets
//                  several passes pile up in the ring).
// A piece-size byte gives 1 to kMaxBytesPerPass bytes, as much as one pass moves.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_invariant.h"
#include "link/receive_worker.h"
#include "link/rx_ring.h"
#include "measure/measurement_table.h"
#include "measure/record_parser.h"

namespace {

using zek::link::RxRing;
using zek::measure::kColumns;
using zek::measure::kMaxFieldBytes;
using zek::measure::MeasurementTable;
using zek::measure::recordLabels;

constexpr unsigned kPieceSizeCountMask = 0x07;
constexpr unsigned kPassesPerTickShift = 3;
constexpr unsigned kPassesPerTickMask = 0x07;

struct StreamPlan {
    std::vector<std::size_t> pieceSizes;
    std::size_t passesPerTick = 1;
    std::string_view received;
};

std::optional<StreamPlan> ReadPlan(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return std::nullopt;
    const unsigned plan = data[0];
    const std::size_t sizeCount = 1 + (plan & kPieceSizeCountMask);
    if (size < 1 + sizeCount) return std::nullopt;
    StreamPlan result;
    for (std::size_t i = 0; i < sizeCount; ++i) {
        result.pieceSizes.push_back(1 + data[1 + i] % zek::link::kMaxBytesPerPass);
    }
    result.passesPerTick = 1 + ((plan >> kPassesPerTickShift) & kPassesPerTickMask);
    const std::size_t header = 1 + sizeCount;
    result.received = {reinterpret_cast<const char*>(data) + header, size - header};
    return result;
}

class RecordStream {
public:
    // How many of the bytes the ring took; the rest waits in the driver for the next pass.
    std::size_t WorkerPass(std::string_view bytes) {
        return ring_.Store(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    // One tick of the GUI thread's record processing, with the rules it must keep.
    void ProcessingTick() {
        const std::string_view pending = ring_.Pending();
        ZEK_FUZZ_REQUIRE(ring_.HasPending() == !pending.empty());
        if (!ring_.HasPending()) return;
        ZEK_FUZZ_REQUIRE(pending.size() < zek::link::kRingSize);
        // The view shows the ring itself, which Consume rearranges.
        const std::string parsed(pending);

        const std::size_t rowCountBefore = table_.RowCount();
        const std::size_t rowsBefore = table_.Rows();
        const std::uint64_t droppedBefore = table_.RowsDropped();
        const auto outcome = zek::measure::ParsePending(pending, table_);
        ZEK_FUZZ_REQUIRE(outcome.consumed <= parsed.size());
        CheckRowCursor(rowCountBefore, rowsBefore, droppedBefore, outcome.rowsWritten);
        // The rows written are the last ones, each new, so each of its cells was cut from the
        // bytes just parsed.
        for (std::size_t row = table_.RowCount() - outcome.rowsWritten; row < table_.RowCount();
             ++row) {
            CheckRowShape(row);
            CheckCellsCutFrom(row, parsed);
            writtenRecords_.push_back(table_.RowsDropped() + row);
        }

        const bool wasFull = ring_.Full();
        ring_.ConsumeParsed(outcome.consumed);
        const std::string_view unused = std::string_view(parsed).substr(outcome.consumed);
        // A full ring without a complete record goes whole; anything else keeps what is unused.
        ZEK_FUZZ_REQUIRE(ring_.Pending() ==
                         (wasFull && outcome.consumed == 0 ? std::string_view() : unused));
        // What stays pending holds no complete record: parsing it again changes nothing.
        const std::uint64_t versionAfter = table_.Version();
        const auto again = zek::measure::ParsePending(ring_.Pending(), table_);
        ZEK_FUZZ_REQUIRE(again.consumed == 0 && again.rowsWritten == 0);
        ZEK_FUZZ_REQUIRE(table_.Version() == versionAfter);
    }

    // Later writes left every written row still in the table as the parser made it.
    void CheckWrittenRowsAgain() const {
        for (const std::uint64_t record : writtenRecords_) {
            if (record >= table_.RowsDropped()) {
                CheckRowShape(static_cast<std::size_t>(record - table_.RowsDropped()));
            }
        }
    }

private:
    // The cursor only moves on by the rows written up to the table's limit, each record past
    // it drops the oldest row, and the grid grows by at most one row per record.
    void CheckRowCursor(std::size_t rowCountBefore, std::size_t rowsBefore,
                        std::uint64_t droppedBefore, std::size_t rowsWritten) const {
        const std::size_t rowCount =
            std::min(rowCountBefore + rowsWritten, MeasurementTable::kMaxRows);
        ZEK_FUZZ_REQUIRE(table_.RowCount() == rowCount);
        ZEK_FUZZ_REQUIRE(table_.RowsDropped() - droppedBefore ==
                         rowCountBefore + rowsWritten - rowCount);
        ZEK_FUZZ_REQUIRE(table_.RowCount() <= table_.Rows());
        ZEK_FUZZ_REQUIRE(table_.Rows() >= rowsBefore);
        ZEK_FUZZ_REQUIRE(table_.Rows() - rowsBefore <= rowsWritten);
        ZEK_FUZZ_REQUIRE(table_.Rows() <= MeasurementTable::kMaxRows + 1);
    }

    static void CheckCellShape(std::string_view cell, std::size_t column) {
        if (cell.empty()) return;
        const std::string_view label = recordLabels[column];
        ZEK_FUZZ_REQUIRE(cell.size() <= kMaxFieldBytes);
        // The cell begins with its label; a field that runs straight into the next label
        // loses its last character, which then is the label's own '=' or ':'.
        const std::size_t labelBytesKept = std::min(cell.size(), label.size());
        ZEK_FUZZ_REQUIRE(labelBytesKept + 1 >= label.size());
        ZEK_FUZZ_REQUIRE(cell.substr(0, labelBytesKept) == label.substr(0, labelBytesKept));
        // A NUL ends the text for every search, so none reaches a cell.
        ZEK_FUZZ_REQUIRE(cell.find('\0') == std::string_view::npos);
    }

    // A row the parser wrote holds at least one cell, each of the parser's shape.
    void CheckRowShape(std::size_t row) const {
        bool anyCell = false;
        for (std::size_t column = 0; column < kColumns; ++column) {
            const std::string_view cell = table_.Cell(row, column);
            CheckCellShape(cell, column);
            anyCell = anyCell || !cell.empty();
        }
        ZEK_FUZZ_REQUIRE(anyCell);
    }

    void CheckCellsCutFrom(std::size_t row, std::string_view parsed) const {
        for (std::size_t column = 0; column < kColumns; ++column) {
            ZEK_FUZZ_REQUIRE(parsed.find(table_.Cell(row, column)) != std::string_view::npos);
        }
    }

    RxRing ring_;
    MeasurementTable table_;
    // Every row written, counted from the table's first row ever (dropped ones included).
    std::vector<std::uint64_t> writtenRecords_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto plan = ReadPlan(data, size);
    if (!plan) return 0;
    RecordStream stream;
    std::string_view received = plan->received;
    std::size_t pass = 0;
    while (!received.empty()) {
        const std::size_t pieceSize = plan->pieceSizes[pass % plan->pieceSizes.size()];
        received.remove_prefix(stream.WorkerPass(received.substr(0, pieceSize)));
        ++pass;
        if (pass % plan->passesPerTick == 0) stream.ProcessingTick();
    }
    stream.ProcessingTick();
    stream.CheckWrittenRowsAgain();
    return 0;
}

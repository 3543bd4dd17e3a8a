#include "measure/measurement_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "measure/field_white_space.h"

namespace zek::measure {

namespace {

// Label sets as bit masks, bit j standing for label j; one more bit marks the separator.
using LabelBits = std::uint16_t;
constexpr LabelBits kSeparatorBit = 1u << kColumns;
static_assert(kColumns < std::numeric_limits<LabelBits>::digits);

// The scanner tells labels apart by their first two bytes, and a label that
// holds no separator can never be matched across the end of a piece.
constexpr bool LabelsSuitTheScanner() {
    for (const std::string_view label : recordLabels) {
        if (label.size() < 2 || label.find(kCellSeparator) != std::string_view::npos) return false;
    }
    return true;
}
static_assert(LabelsSuitTheScanner());

// Per byte value: the labels whose byte `offset` it is, plus kSeparatorBit
// for the separator when asked for.
constexpr std::array<LabelBits, 256> LabelsWithByteAt(std::size_t offset, LabelBits separator) {
    std::array<LabelBits, 256> labels{};
    for (std::size_t column = 0; column < kColumns; ++column) {
        labels[static_cast<unsigned char>(recordLabels[column][offset])] |=
            static_cast<LabelBits>(1u << column);
    }
    labels[static_cast<unsigned char>(kCellSeparator)] |= separator;
    return labels;
}

struct Token {
    std::string_view text;
    std::size_t end = 0;  // just after its separator
    // The first column, in label order, whose label occurs anywhere in the token.
    std::optional<std::size_t> column;
};

// Cuts the text at its separators and finds each piece's label in the same
// single pass, so a large file is read once, byte by byte, with no call per
// piece or per label.
class TokenScanner {
public:
    explicit TokenScanner(std::string_view text) : text_(text) {}

    // The next piece followed by a separator; false when no separator is left.
    bool Next(Token& token) {
        static constexpr auto kFirstByte = LabelsWithByteAt(0, kSeparatorBit);
        std::size_t column = kColumns;
        for (std::size_t at = next_; at < text_.size(); ++at) {
            const LabelBits kinds = kFirstByte[static_cast<unsigned char>(text_[at])];
            if (kinds == 0) continue;
            if ((kinds & kSeparatorBit) != 0) {
                token.text = text_.substr(next_, at - next_);
                token.end = at + 1;
                token.column =
                    column == kColumns ? std::nullopt : std::optional<std::size_t>(column);
                next_ = at + 1;
                return true;
            }
            column = FirstLabelAt(at, kinds, column);
        }
        return false;
    }

private:
    // The first label ahead of `best` that stands at `at`, or `best` when none
    // does. The look-up of the second byte leaves, for these labels, at most
    // one candidate to compare in full.
    std::size_t FirstLabelAt(std::size_t at, LabelBits startingHere, std::size_t best) const {
        static constexpr auto kSecondByte = LabelsWithByteAt(1, 0);
        if (at + 1 >= text_.size()) return best;
        LabelBits candidates = startingHere &
                               kSecondByte[static_cast<unsigned char>(text_[at + 1])] &
                               static_cast<LabelBits>((1u << best) - 1);
        for (std::size_t column = 0; candidates != 0; ++column, candidates >>= 1) {
            if ((candidates & 1u) != 0 &&
                text_.compare(at, recordLabels[column].size(), recordLabels[column]) == 0) {
                return column;
            }
        }
        return best;
    }

    std::string_view text_;
    std::size_t next_ = 0;
};

// Passes range x consumed / total to the sink whenever that integer changes.
class ProgressReporter {
public:
    ProgressReporter(const ProgressSink& sink, std::size_t total) : sink_(sink), total_(total) {}

    void Consumed(std::size_t consumed) {
        if (!sink_.report || sink_.range <= 0 || total_ == 0) return;
        const int value = Scaled(consumed);
        if (value == lastReported_) return;
        lastReported_ = value;
        sink_.report(value);
    }

    void Finish() const {
        if (sink_.report) sink_.report(0);
    }

private:
    int Scaled(std::uint64_t consumed) const {
        const auto range = static_cast<std::uint64_t>(sink_.range);
        std::uint64_t total = total_;
        // Exact for any text below 8 GiB; beyond, both sides drop the same low bits.
        while (consumed > std::numeric_limits<std::uint64_t>::max() / range) {
            consumed >>= 1;
            total >>= 1;
        }
        return static_cast<int>(range * consumed / total);
    }

    const ProgressSink& sink_;
    std::size_t total_;
    int lastReported_ = -1;
};

// Appends the file bytes of rows `first` to `end` - 1: each cell followed by the separator.
void AppendRows(const MeasurementTable& table, std::size_t first, std::size_t end,
                std::string& text) {
    std::size_t size = 0;
    for (std::size_t row = first; row < end; ++row) size += table.Row(row).FileBytes();
    // Sized once and filled row by row: the journal does this on the GUI thread at every tick.
    const std::size_t start = text.size();
    text.resize(start + size);
    char* out = text.data() + start;
    for (std::size_t row = first; row < end; ++row) {
        out = table.Row(row).WriteFileText(out, kCellSeparator);
    }
}

}  // namespace

std::string SerializeTable(const MeasurementTable& table) {
    std::string text;
    AppendRows(table, 0, table.RowCount(), text);
    return text;
}

void AppendLatestRecords(const MeasurementTable& table, std::size_t count, std::string& text) {
    const std::size_t end = table.RowCount();
    AppendRows(table, end - std::min(count, end), end, text);
}

ClosedRows LastClosedRows(std::string_view bytes, std::size_t maxRows) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    // Where each closed row ends; the kept rows start where the one before them ended.
    std::vector<std::size_t> rowEnds;
    TokenScanner scanner(text);
    Token token;
    while (scanner.Next(token)) {
        if (token.column == kLastColumn) rowEnds.push_back(token.end);
    }
    ClosedRows rows;
    rows.rowsInText = rowEnds.size();
    rows.rowsKept = std::min(maxRows, rowEnds.size());
    if (rows.rowsKept == 0) return rows;
    const std::size_t firstKept = rowEnds.size() - rows.rowsKept;
    const std::size_t begin = firstKept == 0 ? 0 : rowEnds[firstKept - 1];
    rows.text = text.substr(begin, rowEnds.back() - begin);
    return rows;
}

LoadOutcome LoadMeasurementText(std::string_view bytes, MeasurementTable& table,
                                const ProgressSink& progress) {
    const std::size_t nul = bytes.find('\0');
    const std::string_view text = bytes.substr(0, nul);
    ProgressReporter reporter(progress, text.size());
    LoadOutcome outcome;
    if (nul != std::string_view::npos) outcome.nulOffset = nul;
    // The cells of the row being read go to the table together when the row is
    // closed: one write per row, with the same result as one per cell.
    RowUpdate row;
    TokenScanner scanner(text);
    Token token;
    while (scanner.Next(token)) {
        reporter.Consumed(token.end);
        if (!token.column) continue;
        if (table.RowCount() >= kMaxLoadRows) {
            outcome.rowsLimitReached = true;
            break;
        }
        row[*token.column] = TrimWhiteSpace(token.text);
        if (*token.column == kLastColumn) {
            table.StoreFileRow(row, true);
            row = RowUpdate{};
            ++outcome.rowsRead;
        }
    }
    // A row without its "T8=" cell still shows what was read of it.
    if (WritesAnyCell(row)) {
        table.StoreFileRow(row, false);
    }
    reporter.Finish();
    return outcome;
}

}  // namespace zek::measure

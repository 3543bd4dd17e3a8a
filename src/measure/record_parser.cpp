#include "measure/record_parser.h"

#include <algorithm>

#include "measure/field_white_space.h"

namespace zek::measure {

namespace {

constexpr auto kNotFound = std::string_view::npos;
constexpr char kEndMark = 'C';
constexpr std::size_t kNumberColumn = 0;
constexpr std::size_t kFirstSensorColumn = 2;

// Where a needle next occurs at or after a cursor that only moves forward.
// Remembering the last hit keeps the search for record starts linear when
// many records are pending at once.
class ForwardSearch {
public:
    ForwardSearch(std::string_view text, std::string_view needle) : text_(text), needle_(needle) {}

    std::size_t From(std::size_t cursor) {
        if (!searched_ || (hit_ != kNotFound && hit_ < cursor)) {
            hit_ = text_.find(needle_, cursor);
            searched_ = true;
        }
        return hit_;
    }

private:
    std::string_view text_;
    std::string_view needle_;
    std::size_t hit_ = kNotFound;
    bool searched_ = false;
};

// Cuts the fields of one record. `record` runs from the record start up to
// and including its end mark; searching it alone keeps a missing label from
// being taken from the next record.
RowUpdate CutFields(std::string_view record) {
    RowUpdate fields;
    for (std::size_t column = 0; column < kColumns; ++column) {
        const std::string_view label = recordLabels[column];
        const auto at = record.find(label);
        if (at == kNotFound) continue;
        std::size_t end = record.size();
        if (column != kLastColumn) {
            // No label starts inside another, so the next one is looked for after this one.
            const auto next = record.find(recordLabels[column + 1], at + label.size());
            if (next == kNotFound) continue;
            // The separator right before the next label is not part of the field.
            end = next - 1;
        }
        fields[column] =
            TrimTrailingWhiteSpace(record.substr(at, std::min(end - at, kMaxFieldBytes)));
    }
    return fields;
}

struct SegmentOutcome {
    std::size_t used = 0;
    std::size_t rowsWritten = 0;
};

// Stores the complete records of a text free of NUL bytes; `used` ends just
// after the end mark of the last of them.
SegmentOutcome StoreCompleteRecords(std::string_view text, MeasurementTable& table) {
    ForwardSearch numberLabel(text, recordLabels[kNumberColumn]);
    ForwardSearch firstSensorLabel(text, recordLabels[kFirstSensorColumn]);
    SegmentOutcome outcome;
    while (true) {
        auto start = numberLabel.From(outcome.used);
        if (start == kNotFound) start = firstSensorLabel.From(outcome.used);
        if (start == kNotFound) break;
        const auto lastLabel = text.find(recordLabels[kLastColumn], start);
        if (lastLabel == kNotFound) break;
        const auto endMark = text.find(kEndMark, lastLabel);
        if (endMark == kNotFound) break;
        if (table.StoreRecord(CutFields(text.substr(start, endMark + 1 - start)))) {
            ++outcome.rowsWritten;
        }
        outcome.used = endMark + 1;
    }
    return outcome;
}

}  // namespace

ParseOutcome ParsePending(std::string_view pending, MeasurementTable& table) {
    // A NUL byte ends the text for every search. It is also taken as a hard
    // boundary: the records before it are stored, and everything up to and
    // including it is consumed even when it cuts a record short. Otherwise one
    // stray NUL would hold back every later record until it fills the ring.
    ParseOutcome outcome;
    while (true) {
        const auto segmentStart = outcome.consumed;
        const auto nul = pending.find('\0', segmentStart);
        const auto segment =
            pending.substr(segmentStart, nul == kNotFound ? kNotFound : nul - segmentStart);
        const auto stored = StoreCompleteRecords(segment, table);
        outcome.rowsWritten += stored.rowsWritten;
        if (nul == kNotFound) {
            outcome.consumed = segmentStart + stored.used;
            return outcome;
        }
        outcome.consumed = nul + 1;
    }
}

}  // namespace zek::measure

#pragma once

#include <cstddef>
#include <limits>

namespace zek::chart {

// Table rows [first, last).
struct RowSpan {
    std::size_t first = 0;
    std::size_t last = 0;

    std::size_t Size() const { return last > first ? last - first : 0; }
    friend bool operator==(RowSpan a, RowSpan b) { return a.first == b.first && a.last == b.last; }
    friend bool operator!=(RowSpan a, RowSpan b) { return !(a == b); }
};

// Every row there is.
inline constexpr RowSpan kAllRows = {0, std::numeric_limits<std::size_t>::max()};

// The part of `span` among `rowCount` rows.
inline RowSpan WithinRows(RowSpan span, std::size_t rowCount) {
    const std::size_t last = span.last < rowCount ? span.last : rowCount;
    return {span.first < last ? span.first : last, last};
}

}  // namespace zek::chart

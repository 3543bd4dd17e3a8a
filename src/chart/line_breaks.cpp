#include "chart/line_breaks.h"

#include <algorithm>

namespace zek::chart {
namespace {

// The median of `values`, whose order it changes; `values` is not empty.
double Median(std::vector<RunSeconds>& values) {
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const auto upper = static_cast<double>(values[middle]);
    if (values.size() % 2 != 0) {
        return upper;
    }
    // The lower middle is the largest of the values nth_element left before the upper one.
    const auto lower = static_cast<double>(
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle)));
    return (lower + upper) / 2.0;
}

}  // namespace

std::vector<std::size_t> LineBreaks(const std::vector<TimedRow>& rows, TimedSpan span) {
    span.last = std::min(span.last, rows.size());
    std::vector<std::size_t> breaks;
    if (span.Size() < 2) {
        return breaks;
    }
    std::vector<RunSeconds> spacings;
    spacings.reserve(span.Size() - 1);
    for (std::size_t i = span.first + 1; i < span.last; ++i) {
        spacings.push_back(rows[i].seconds - rows[i - 1].seconds);
    }
    const double longestJoined =
        std::max(kGapOverUsualSpacing * Median(spacings), static_cast<double>(kShortestGapSeconds));
    for (std::size_t i = span.first + 1; i < span.last; ++i) {
        if (static_cast<double>(rows[i].seconds - rows[i - 1].seconds) > longestJoined) {
            breaks.push_back(i);
        }
    }
    return breaks;
}

}  // namespace zek::chart

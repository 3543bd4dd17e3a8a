#pragma once

#include <cstddef>
#include <vector>

#include "chart/row_timeline.h"

namespace zek::chart {

// Two neighbouring rows further apart than this many times the usual spacing of the rows in
// view, and than kShortestGapSeconds, are not joined: the measurements stopped in between.
inline constexpr double kGapOverUsualSpacing = 5.0;
// A pause this short is no gap however regular the rows around it: a slow or missed record.
inline constexpr RunSeconds kShortestGapSeconds = 10;

// Where the line over the timed rows `span` of `rows` breaks: the indices into `rows`, in
// order, of the rows that start a new piece of line. A row starts one when it is more than
// kGapOverUsualSpacing times the median spacing of neighbouring rows in `span`, and more than
// kShortestGapSeconds, after the row before it.
std::vector<std::size_t> LineBreaks(const std::vector<TimedRow>& rows, TimedSpan span);

}  // namespace zek::chart

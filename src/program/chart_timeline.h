#pragma once
// The table's rows on the run's clock, for the chart's time axes.

#include "chart/row_timeline.h"

namespace zek::program {

// The timeline of the table's rows as the table stands now, found again only when the table
// changed since the last time (the chart state keeps it).
const chart::RowTimeline& CurrentTimeline();

}  // namespace zek::program

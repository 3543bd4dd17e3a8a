#pragma once
// The geometry, scales and lines of the last chart drawing, the values the chart read from the
// table, and the user's choice of sensor lines. Only channelMask carries user state from one
// drawing to the next.

#include <cstdint>
#include <vector>

#include "chart/chart_picture.h"
#include "chart/chart_scale.h"
#include "chart/reading_cache.h"
#include "measure/record_labels.h"

namespace zek::program {

struct ChartState {
    // chartPoints, chartMin, chartMax, the axes, both grid counts and both steps.
    chart::ChartScale scale;
    // The sensor lines of the last drawing, as its layout placed them.
    std::vector<chart::SeriesLine> lines;
    // Every sensor value of the table, read once when its row was written.
    chart::ReadingCache readings{static_cast<int>(measure::kColumns)};
    // Bit n set: the line of sensor n + 1 is drawn. No line until the user switches one on.
    std::int32_t channelMask = 0;
};

}  // namespace zek::program

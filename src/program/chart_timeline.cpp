/*
 * Rebuilds the kept row timeline from freshly refreshed readings when the table's version differs.
 */
#include "program/chart_timeline.h"

#include "program/program_state.h"

namespace zek::program {

const chart::RowTimeline& CurrentTimeline() {
    ChartState& chart = state().chart;
    const std::uint64_t version = state().table.Version();
    // An unset timelineVersion differs from every version, so the first call builds.
    if (chart.timelineVersion != version) {
        chart.readings.Refresh(state().table);
        chart.timeline = chart::RowTimeline::Of(chart.readings.Rows());
        chart.timelineVersion = version;
    }
    return chart.timeline;
}

}  // namespace zek::program

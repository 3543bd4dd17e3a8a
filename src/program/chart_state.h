#pragma once
// The geometry, scales and lines of the last chart drawing, the values the chart read from the
// table, the user's choice of sensor lines, and the rows the user explores. channelMask and
// view carry user state from one drawing to the next.

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/bitmap.h>

#include "chart/chart_axis.h"
#include "chart/chart_legend.h"
#include "chart/chart_picture.h"
#include "chart/chart_readout.h"
#include "chart/chart_scale.h"
#include "chart/chart_view.h"
#include "chart/limit_lines.h"
#include "chart/reading_cache.h"
#include "chart/row_timeline.h"
#include "chart/time_mapping.h"
#include "chart/time_view.h"
#include "measure/record_labels.h"

namespace zek::program {

// What a composed chart picture shows; an equal one can be shown again as it is.
struct ComposedChartKey {
    int width = 0;
    int height = 0;
    std::uint64_t tableVersion = 0;
    chart::RowSpan shownRows;
    std::int32_t channelMask = 0;
    chart::ChartAxis axis = chart::ChartAxis::kNumber;
    chart::TimeSpan shownTime;  // on a time axis
    chart::SensorChartLimits limits;

    friend bool operator==(const ComposedChartKey& a, const ComposedChartKey& b) {
        return a.width == b.width && a.height == b.height && a.tableVersion == b.tableVersion &&
               a.shownRows == b.shownRows && a.channelMask == b.channelMask &&
               a.axis == b.axis && a.shownTime.start == b.shownTime.start &&
               a.shownTime.end == b.shownTime.end && a.limits == b.limits;
    }
};

// A left-button drag along the X axis: where the pointer grabbed, and the rows (on a time
// axis the moments) shown then.
struct RowDrag {
    int startX = 0;
    chart::RowSpan startRows;
    chart::TimeMapping startTime;
};

struct ChartState {
    // chartPoints, chartMin, chartMax, the axes, both grid counts and both steps.
    chart::ChartScale scale;
    // The sensor lines of the last drawing, as its layout placed them.
    std::vector<chart::SeriesLine> lines;
    // The legend in the last composed picture; no entries when it has none.
    chart::ChartLegend legend;
    // Every sensor value of the table, read once when its row was written.
    chart::ReadingCache readings{static_cast<int>(measure::kColumns)};
    // Bit n set: the line of sensor n + 1 is drawn. No line until the user switches one on.
    std::int32_t channelMask = 0;
    // The alarm limits, drawn as dashed lines for the shown sensors.
    chart::SensorChartLimits limits;

    // What the X axis counts, as the user chose it.
    chart::ChartAxis axis = chart::ChartAxis::kNumber;
    // The rows the user looks at on the number axis: the whole table until a zoom or a pan.
    chart::ChartView view;
    // The moments the user looks at on a time axis, and the table's rows on the run's clock,
    // found again for each new table version.
    chart::TimeView timeView;
    chart::RowTimeline timeline;
    std::optional<std::uint64_t> timelineVersion;
    // Where the last drawing in time placed its moments.
    chart::TimeMapping timeMapping;
    // The rows the last drawing covered (on a time axis: its first to its last timed row).
    chart::RowSpan shownRows;
    // The last composed picture (no readout in it) and what it shows; `composedDrawn` false:
    // nothing was drawn for it.
    wxBitmap composed;
    ComposedChartKey composedKey;
    bool composedDrawn = false;

    // Where the pointer stands on the chart panel; none while it is elsewhere.
    std::optional<chart::PixelPoint> pointer;
    std::optional<RowDrag> drag;
    // The statistics of the rows shown, found at the first readout after they changed.
    std::optional<chart::ViewStatistics> statistics;
    // The readout box's lines as last drawn over the picture; empty when none is shown.
    std::vector<chart::ReadoutLine> readout;
};

}  // namespace zek::program

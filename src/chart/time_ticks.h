#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_axis.h"
#include "chart/row_timeline.h"
#include "chart/time_mapping.h"

namespace zek::chart {

// Neighbouring ticks of a time axis stand at least this many pixels apart.
inline constexpr int kMinTickSpacing = 50;
// And at least this much room is left between neighbouring labels.
inline constexpr int kTickLabelGap = 6;

// The smallest tick step, in seconds, that puts ticks `viewSeconds` apart across `plotWidth`
// pixels at least kMinTickSpacing pixels apart. The steps are 1, 2, 5, 10, 15, 30 s, 1, 2, 5,
// 10, 15, 30 min, 1, 2, 3, 6, 12 h, then 1, 2, 5, 10, 20, 50 ... days. 0 when no step fits:
// no width, no span, or one beyond counting.
std::int64_t TickStepSeconds(double viewSeconds, int plotWidth);

// Where the axis `axis` counts from: a clock axis from the midnight before the run (0), an
// elapsed axis from the timeline's first moment.
RunSeconds AxisZero(ChartAxis axis, const RowTimeline& timeline);

// The label of the tick at `value` seconds of the axis (moment minus AxisZero) with ticks
// `step` seconds apart. Clock (any axis but kElapsed): "14:05:30" for steps under a minute, "14:05"
// for longer ones, the time of day, so hours run 00 to 23 across midnight; for day steps the day of
// the run, "dzień 2" for the midnight that starts the second. Elapsed: "0:05:30" and "0:05", hours
// unbounded ("26:00"), also for day steps ("48:00").
std::string TickLabel(ChartAxis axis, std::int64_t value, std::int64_t step);

// The width of a text in pixels, as the target's font draws it.
using TextWidth = std::function<int(std::string_view)>;

// One tick of a time axis: its grid line and its label, centred under it.
struct TimeTick {
    RunSeconds moment = 0;
    int x = 0;  // pixel column
    std::string label;
    int labelLeft = 0;
    int labelWidth = 0;
};

struct TimeTicks {
    std::int64_t stepSeconds = 0;
    std::vector<TimeTick> ticks;  // left to right
};

// The ticks of `axis` over `mapping`'s view, at whole multiples of the step counted from
// `zero` (AxisZero): the smallest step of TickStepSeconds whose labels, measured with
// `textWidth`, leave kTickLabelGap pixels between neighbours. A tick whose label would reach
// past pixel column `labelsEnd` (where the axis caption begins) is left out, grid line and
// all, so every grid line carries its label and none overlaps the caption. So as many labels
// are shown as the spacing allows: two or more whenever the room before `labelsEnd` holds two
// ticks of the step. No ticks for a mapping without width or span.
TimeTicks TimeAxisTicks(const TimeMapping& mapping, ChartAxis axis, RunSeconds zero,
                        const TextWidth& textWidth, int labelsEnd);

}  // namespace zek::chart

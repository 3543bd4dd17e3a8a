#pragma once

#include "chart/time_mapping.h"

namespace zek::chart {

// The moments the chart shows on a time axis: the whole timeline, which grows with it, or a
// stretch the user zoomed or panned to.
struct TimeView {
    bool wholeTimeline = true;
    TimeSpan span;              // the stretch; meaningful only when !wholeTimeline
    double timelineEnd = 0.0;   // the whole timeline's end when the stretch was last placed
};

// The view showing `span` of the timeline spanning `whole`: a span covering it all is the
// whole-timeline view.
TimeView PlaceTimeView(TimeSpan span, TimeSpan whole);

// The moments a drawing of `view` covers on a timeline spanning `whole`.
TimeSpan ShownTimeSpan(const TimeView& view, TimeSpan whole);

// The view once the timeline spans `whole`. A stretch that reached the timeline's end moves on
// by its growth and keeps its length when `live`; else it stays. A stretch the timeline no
// longer reaches (the table cleared, reloaded or its front dropped past it) returns to the
// whole timeline.
TimeView FollowTimeline(const TimeView& view, TimeSpan whole, bool live);

}  // namespace zek::chart

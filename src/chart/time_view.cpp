/*
 * Decides which moments the chart shows, comparing each new timeline end with the one stored in
 * the view.
 */
#include "chart/time_view.h"

namespace zek::chart {

TimeView PlaceTimeView(TimeSpan span, TimeSpan whole) {
    if (span.start <= whole.start && span.end >= whole.end) return TimeView{};
    return {false, span, whole.end};
}

TimeSpan ShownTimeSpan(const TimeView& view, TimeSpan whole) {
    return view.wholeTimeline ? whole : view.span;
}

TimeView FollowTimeline(const TimeView& view, TimeSpan whole, bool live) {
    if (view.wholeTimeline) return view;
    if (whole.end < view.timelineEnd || view.span.end < whole.start) return TimeView{};
    TimeView followed = view;
    // Tested against the old end, as the new one has already moved: 50..100 with the end going
    // from 100 to 110 becomes 60..110.
    if (live && view.span.end >= view.timelineEnd) {
        const double growth = whole.end - view.timelineEnd;
        followed.span.start += growth;
        followed.span.end += growth;
    }
    followed.timelineEnd = whole.end;
    return followed;
}

}  // namespace zek::chart

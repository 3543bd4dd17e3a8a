/*
 * Checks how a stretch of time is placed on a chart's timeline and how it follows that timeline as
 * it changes. PlaceTimeView turns a requested span into a TimeView, FollowTimeline carries that
 * view over to the timeline as it is now, and ShownTimeSpan gives the span to show.
 */
#include "chart/time_view.h"

#include <gtest/gtest.h>

namespace zek::chart {
namespace {

TEST(TimeViewTest, ASpanCoveringTheWholeTimelineIsTheWholeView) {
    EXPECT_TRUE(PlaceTimeView({0.0, 100.0}, {0.0, 100.0}).wholeTimeline);
    EXPECT_TRUE(PlaceTimeView({-5.0, 105.0}, {0.0, 100.0}).wholeTimeline);
    // Reaching the timeline's end is not enough for the whole view: the start of 10 against 0
    // keeps this a stretch.
    const TimeView stretch = PlaceTimeView({10.0, 100.0}, {0.0, 100.0});
    EXPECT_FALSE(stretch.wholeTimeline);
    EXPECT_EQ(ShownTimeSpan(stretch, {0.0, 200.0}).start, 10.0);
    // A default TimeView takes its start from the timeline passed in, here 3.
    EXPECT_EQ(ShownTimeSpan(TimeView{}, {3.0, 200.0}).start, 3.0);
}

struct FollowCase {
    const char* name;
    TimeSpan placed;     // the stretch, placed on a timeline [0, 100]
    TimeSpan whole;      // the timeline now
    bool live;
    bool wholeView;      // the view returned to the whole timeline
    TimeSpan shown;      // else: the stretch now
};

class FollowTimelineTest : public testing::TestWithParam<FollowCase> {};

TEST_P(FollowTimelineTest, KeepsMovesOrDropsTheStretch) {
    const FollowCase& tested = GetParam();
    const TimeView placed = PlaceTimeView(tested.placed, {0.0, 100.0});
    const TimeView followed = FollowTimeline(placed, tested.whole, tested.live);
    EXPECT_EQ(followed.wholeTimeline, tested.wholeView);
    if (!tested.wholeView) {
        EXPECT_EQ(followed.span.start, tested.shown.start);
        EXPECT_EQ(followed.span.end, tested.shown.end);
        // Followed again without growth, it stays.
        const TimeView again = FollowTimeline(followed, tested.whole, tested.live);
        EXPECT_EQ(again.span.start, followed.span.start);
    }
}

// The timeline's end grows by 130 - 100 = 30, so the live view that touched the old end moves from
// [50, 100] to [80, 130] and keeps its width of 50. [20, 60] falls back to the whole once the
// front stands at 70, since nothing of it is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowTimelineTest,
    testing::Values(
        FollowCase{"AtTheEndLiveMovesOnByTheGrowth", {50, 100}, {0, 130}, true, false, {80, 130}},
        FollowCase{"AtTheEndNotLiveStays", {50, 100}, {0, 130}, false, false, {50, 100}},
        FollowCase{"BeforeTheEndStays", {20, 60}, {0, 130}, true, false, {20, 60}},
        FollowCase{"TheFrontDroppedPastItGivesTheWhole", {20, 60}, {70, 130}, true, true, {}},
        FollowCase{"AShorterTimelineGivesTheWhole", {50, 100}, {0, 40}, true, true, {}}),
    [](const testing::TestParamInfo<FollowCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace zek::chart

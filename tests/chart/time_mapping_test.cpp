/*
 * Checks the arithmetic between moments on the run's clock and pixel columns, and the zooming and
 * panning built on it. A TimeMapping joins a view to two columns; ZoomTimeSpan and PanTimeSpan
 * take it with the whole span and return a new view, which has to go into a new mapping before the
 * next step. Two rules run through the zoom and pan tests: the moment under the pointer keeps its
 * column where the limits allow, and the view stays within the whole span.
 */
#include "chart/time_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "chart/chart_view.h"
#include "chart/pixel_geometry.h"

namespace zek::chart {
namespace {

// One second per pixel: moments 1000 to 1700 over pixel columns 50 to 750.
constexpr TimeMapping kSecondPerPixel = {{1000.0, 1700.0}, 50, 750};

TEST(TimeMappingTest, MomentsAndPixelColumnsMapBothWays) {
    EXPECT_EQ(TimePixelX(kSecondPerPixel, 1000.0), 50);
    EXPECT_EQ(TimePixelX(kSecondPerPixel, 1350.0), 400);
    // A fraction of a pixel is cut off: 350.9 pixels from the left end gives column 50 + 350.
    EXPECT_EQ(TimePixelX(kSecondPerPixel, 1350.9), 400);
    EXPECT_EQ(TimePixelX(kSecondPerPixel, 1700.0), 750);
    EXPECT_DOUBLE_EQ(TimeAtPixel(kSecondPerPixel, 400), 1350.0);
    EXPECT_DOUBLE_EQ(TimeAtPixel(kSecondPerPixel, 0), 1000.0) << "left of the axis";
    EXPECT_DOUBLE_EQ(TimeAtPixel(kSecondPerPixel, 900), 1700.0) << "right of the axis";
}

TEST(TimeMappingTest, FarAndUnreadableMomentsStayDefined) {
    // A double this large does not fit an int and converting it would be undefined, so the
    // distance from the left end is limited to kPixelLimit.
    EXPECT_EQ(TimePixelX(kSecondPerPixel, 1e300), 50 + static_cast<int>(kPixelLimit));
    EXPECT_EQ(TimePixelX(kSecondPerPixel, -1e300), 50 - static_cast<int>(kPixelLimit));
    EXPECT_EQ(TimePixelX(kSecondPerPixel, std::nan("")), 50);
    const TimeMapping noWidth = {{0.0, 100.0}, 50, 50};
    const TimeMapping noSpan = {{100.0, 100.0}, 50, 750};
    // Without width or length the scale would need a division by zero; the left column, the view's
    // start and the unchanged view are expected instead.
    for (const TimeMapping& mapping : {noWidth, noSpan}) {
        EXPECT_EQ(TimePixelX(mapping, 70.0), 50);
        EXPECT_DOUBLE_EQ(TimeAtPixel(mapping, 400), mapping.view.start);
        EXPECT_DOUBLE_EQ(ZoomTimeSpan(mapping, {0.0, 1000.0}, 400, 1.0).start, mapping.view.start);
        EXPECT_DOUBLE_EQ(PanTimeSpan(mapping, {0.0, 1000.0}, 30).end, mapping.view.end);
    }
}

TEST(TimeMappingTest, WholeSpanRunsFromTheFirstMomentAndIsNeverTooShort) {
    const std::vector<std::optional<std::int32_t>> times = {100, std::nullopt, 5000};
    const auto timeOf = [&times](std::size_t row) { return times[row]; };
    const TimeSpan two = WholeTimeSpan(RowTimeline::Count(3, timeOf));
    EXPECT_DOUBLE_EQ(two.start, 100.0);
    EXPECT_DOUBLE_EQ(two.end, 5000.0);
    // Count with one row sees only the moment 100, a span without length, which is widened to
    // kMinViewSeconds.
    const TimeSpan one = WholeTimeSpan(RowTimeline::Count(1, timeOf));
    EXPECT_DOUBLE_EQ(one.start, 100.0);
    EXPECT_DOUBLE_EQ(one.end, 100.0 + kMinViewSeconds);
    const TimeSpan none = WholeTimeSpan(RowTimeline());
    EXPECT_DOUBLE_EQ(none.Length(), kMinViewSeconds);
}

class TimeZoomTest : public testing::Test {
protected:
    static constexpr TimeSpan kWhole = {0.0, 7200.0};
    static TimeMapping Over(TimeSpan view) { return {view, 50, 750}; }
};

TEST_F(TimeZoomTest, TheMomentUnderThePointerStaysThere) {
    const TimeSpan in = ZoomTimeSpan(Over(kWhole), kWhole, 400, 1.0);
    EXPECT_DOUBLE_EQ(in.Length(), 7200.0 / kZoomPerNotch);
    // Column 400 is the middle of 50 to 750, which is 3600 s both before and after the zoom.
    EXPECT_DOUBLE_EQ(TimeAtPixel(Over(in), 400), 3600.0);
    const TimeSpan further = ZoomTimeSpan(Over(in), kWhole, 200, 3.0);
    EXPECT_NEAR(TimeAtPixel(Over(further), 200), TimeAtPixel(Over(in), 200), 1e-9);
    const TimeSpan back = ZoomTimeSpan(Over(further), kWhole, 200, -3.0);
    EXPECT_NEAR(back.start, in.start, 1e-9);
    EXPECT_NEAR(back.end, in.end, 1e-9);
}

TEST_F(TimeZoomTest, StaysBetweenTheNarrowestViewAndTheWholeSpan) {
    const TimeSpan narrowest = ZoomTimeSpan(Over(kWhole), kWhole, 400, 100.0);
    EXPECT_DOUBLE_EQ(narrowest.Length(), kMinViewSeconds);
    // Half of the shortest view, 5 s, lies on each side of 3600.
    EXPECT_NEAR(narrowest.start, 3595.0, 1e-9);
    const TimeSpan widest = ZoomTimeSpan(Over(narrowest), kWhole, 700, -100.0);
    EXPECT_DOUBLE_EQ(widest.start, kWhole.start);
    EXPECT_DOUBLE_EQ(widest.end, kWhole.end);
    // Column 750 is the view's right end, 7200 s, which is also the end of the run, so the view
    // can only grow to the left.
    const TimeSpan atTheEnd = ZoomTimeSpan(Over({7000.0, 7200.0}), kWhole, 750, -2.0);
    EXPECT_DOUBLE_EQ(atTheEnd.end, kWhole.end) << "kept within the whole span";
    const TimeSpan shortRun = ZoomTimeSpan(Over({0.0, 4.0}), {0.0, 4.0}, 400, 5.0);
    EXPECT_DOUBLE_EQ(shortRun.Length(), 4.0) << "a run shorter than the narrowest view";
}

TEST_F(TimeZoomTest, PanFollowsThePointerWithinTheWholeSpan) {
    const TimeSpan view = {720.0, 6480.0};  // 5760 s over 700 pixels
    const double secondsPerPixel = 5760.0 / 700.0;
    const TimeSpan right = PanTimeSpan(Over(view), kWhole, -50);
    // 50 pixels are about 411 s, within the 720 s free on each side. 100 pixels would be about 823
    // s, so the two longer pans stop at the ends.
    EXPECT_NEAR(right.start, 720.0 + 50 * secondsPerPixel, 1e-9);
    EXPECT_DOUBLE_EQ(right.Length(), view.Length());
    EXPECT_DOUBLE_EQ(PanTimeSpan(Over(view), kWhole, 100).start, 0.0);
    EXPECT_DOUBLE_EQ(PanTimeSpan(Over(view), kWhole, -100).end, 7200.0);
}

}  // namespace
}  // namespace zek::chart

/*
 * Checks the ticks of a time axis from the inside out: the step chosen for a length and width, the
 * text of one label, then the whole axis, where labels need room beside each other and before the
 * caption. TimeAxisTicks may take a wider step than TickStepSeconds gives when labels would
 * collide. Listed cases fix exact results, and a sweep over spans, starts, widths and fonts checks
 * the rules they share.
 */
#include "chart/time_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "chart/comma_locale.h"

namespace zek::chart {
namespace {

constexpr std::int64_t kMinute = kSecondsPerMinute;
constexpr std::int64_t kHour = kSecondsPerHour;
constexpr std::int64_t kDay = kSecondsPerDay;

struct StepCase {
    double viewSeconds;
    int plotWidth;
    // 0 stands for no usable step.
    std::int64_t step;
};

TEST(TickStepTest, SmallestStepThatKeepsTicksFiftyPixelsApart) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // With 700 pixels for 420 s a step of 30 s is exactly 50 pixels and is allowed; at 421 s it is
    // 49.9 and the next step, a minute, is taken. Steps go on past a day, such as 100 days for a
    // view of 1000. Lengths that are zero, negative, not finite or far too great give 0, as does a
    // plot without width.
    const StepCase cases[] = {
        {10, 700, 1},
        {60, 700, 5},
        {420, 700, 30},  // exactly 50 pixels apart
        {421, 700, kMinute},
        {300, 700, 30},
        {kHour, 700, 5 * kMinute},
        {6 * kHour, 700, 30 * kMinute},
        {kDay, 700, 2 * kHour},
        {7 * kDay, 700, 12 * kHour},
        {7 * kDay, 300, 2 * kDay},
        {30 * kDay, 700, 5 * kDay},
        {1000 * kDay, 700, 100 * kDay},
        {10, 60, 10},
        {0, 700, 0},
        {-5, 700, 0},
        {kNan, 700, 0},
        {kInfinity, 700, 0},
        {10, 0, 0},
        {1e300, 700, 0},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(TickStepSeconds(c.viewSeconds, c.plotWidth), c.step)
            << c.viewSeconds << " s over " << c.plotWidth << " px";
    }
}

struct LabelCase {
    ChartAxis axis;
    std::int64_t value;
    // Decides what the label shows: seconds, hours and minutes, or a day.
    std::int64_t step;
    const char* label;
};

TEST(TickLabelTest, ReadsAsAClockOrAsTimeSinceTheStart) {
    // A step below a minute adds seconds. On the clock the value wraps at 24 hours in both
    // directions, so -1 h reads 23:00, and steps of a day or more show the day's number, counted
    // from 1. Elapsed time does not wrap: two days read 48:00, and a minus sign goes in front of
    // the whole text.
    const LabelCase cases[] = {
        {ChartAxis::kClock, 14 * kHour + 5 * kMinute + 30, 1, "14:05:30"},
        {ChartAxis::kClock, 14 * kHour + 5 * kMinute, 30, "14:05:00"},
        {ChartAxis::kClock, 14 * kHour + 5 * kMinute, kMinute, "14:05"},
        {ChartAxis::kClock, 9 * kHour, 12 * kHour, "09:00"},
        {ChartAxis::kClock, 3 * kDay + kHour, kHour, "01:00"},  // the fourth day
        {ChartAxis::kClock, -kHour, kHour, "23:00"},
        {ChartAxis::kClock, kDay, kDay, "dzień 2"},
        {ChartAxis::kClock, 0, 5 * kDay, "dzień 1"},
        {ChartAxis::kElapsed, 5 * kMinute + 30, 1, "0:05:30"},
        {ChartAxis::kElapsed, 5 * kMinute, 5 * kMinute, "0:05"},
        {ChartAxis::kElapsed, 0, kHour, "0:00"},
        {ChartAxis::kElapsed, 26 * kHour, 2 * kHour, "26:00"},
        {ChartAxis::kElapsed, 2 * kDay, kDay, "48:00"},
        {ChartAxis::kElapsed, 1000 * kDay, 100 * kDay, "24000:00"},
        {ChartAxis::kElapsed, -(5 * kMinute + 30), 1, "-0:05:30"},
    };
    // Lives until the end of the test, so every label below is made while it stands.
    const test::CommaLocale commaLocale;
    for (const LabelCase& c : cases) {
        EXPECT_EQ(TickLabel(c.axis, c.value, c.step), c.label);
    }
}

// Every byte of a label seven pixels wide.
int SevenPixelsPerByte(std::string_view text) { return 7 * static_cast<int>(text.size()); }

constexpr int kLeft = 50;
constexpr int kRight = 750;
constexpr int kLabelsEnd = 700;  // where the axis caption begins

struct AxisCase {
    const char* name;
    ChartAxis axis;
    // Round times are counted from here, not from the start of the view.
    RunSeconds zero;
    TimeSpan view;
    std::int64_t step;
    std::vector<std::string> labels;
};

class TimeAxisTicksTest : public testing::TestWithParam<AxisCase> {};

TEST_P(TimeAxisTicksTest, RoundTimesWithLabelsThatFit) {
    const AxisCase& c = GetParam();
    // Step and labels are compared here; the sweep below checks the positions.
    const TimeTicks ticks =
        TimeAxisTicks({c.view, kLeft, kRight}, c.axis, c.zero, SevenPixelsPerByte, kLabelsEnd);
    EXPECT_EQ(ticks.stepSeconds, c.step);
    std::vector<std::string> labels;
    for (const TimeTick& tick : ticks.ticks) {
        labels.push_back(tick.label);
    }
    EXPECT_EQ(labels, c.labels);
}

constexpr RunSeconds kAt1405 = 14 * kHour + 5 * kMinute;

// TenSeconds has 70 pixels to a second: a tick at 14:05:39 would stand at column 680 and its
// label, 56 pixels wide, would pass 700, so the list ends at 14:05:38. Over a minute a 5 s step
// gives 58 pixels, too little for 56 and the gap between labels, hence 10 s. With a zero of 1000
// and a view from 1000.5, the first round time is 1001, labelled 0:00:01.
INSTANTIATE_TEST_SUITE_P(
    Spans, TimeAxisTicksTest,
    testing::Values(
        AxisCase{"TenSeconds",
                 ChartAxis::kClock,
                 0,
                 {kAt1405 + 30, kAt1405 + 40},
                 1,
                 {"14:05:30", "14:05:31", "14:05:32", "14:05:33", "14:05:34", "14:05:35",
                  "14:05:36", "14:05:37", "14:05:38"}},
        AxisCase{"AMinuteWidensTheStepForItsLabels",
                 ChartAxis::kClock,
                 0,
                 {kAt1405, kAt1405 + kMinute},
                 10,
                 {"14:05:00", "14:05:10", "14:05:20", "14:05:30", "14:05:40", "14:05:50"}},
        AxisCase{"HalfAnHourAcrossMidnight",
                 ChartAxis::kClock,
                 0,
                 {kDay - 10 * kMinute, kDay + 20 * kMinute},
                 5 * kMinute,
                 {"23:50", "23:55", "00:00", "00:05", "00:10", "00:15"}},
        AxisCase{"AWeek",
                 ChartAxis::kClock,
                 0,
                 {kDay, 8 * kDay},
                 12 * kHour,
                 {"00:00", "12:00", "00:00", "12:00", "00:00", "12:00", "00:00", "12:00", "00:00",
                  "12:00", "00:00", "12:00", "00:00"}},
        AxisCase{"AMonthCountsDays",
                 ChartAxis::kClock,
                 0,
                 {0, 30 * kDay},
                 5 * kDay,
                 {"dzień 1", "dzień 6", "dzień 11", "dzień 16", "dzień 21", "dzień 26"}},
        AxisCase{"ElapsedTenSecondsFromARoundStart",
                 ChartAxis::kElapsed,
                 1000,
                 {1000.5, 1010.5},
                 1,
                 {"0:00:01", "0:00:02", "0:00:03", "0:00:04", "0:00:05", "0:00:06", "0:00:07",
                  "0:00:08", "0:00:09"}},
        AxisCase{"ElapsedHoursRunPastADay",
                 ChartAxis::kElapsed,
                 1000,
                 {1000, 1000 + 30 * kHour},
                 3 * kHour,
                 {"0:00", "3:00", "6:00", "9:00", "12:00", "15:00", "18:00", "21:00", "24:00",
                  "27:00"}}),
    [](const testing::TestParamInfo<AxisCase>& param) { return param.param.name; });

// What every axis must keep, whatever the span, start, width and font.
void ExpectReadableAxis(const TimeMapping& mapping, ChartAxis axis, RunSeconds zero,
                        const TimeTicks& ticks, int labelsEnd) {
    // Leaves the function on a step of 0, since the remainder below would divide by it.
    ASSERT_GT(ticks.stepSeconds, 0);
    for (std::size_t i = 0; i < ticks.ticks.size(); ++i) {
        const TimeTick& tick = ticks.ticks[i];
        // Holds for moments before zero as well: the remainder of a negative multiple is 0 too.
        EXPECT_EQ((tick.moment - zero) % ticks.stepSeconds, 0) << "a round time";
        EXPECT_GE(static_cast<double>(tick.moment), mapping.view.start);
        EXPECT_LE(static_cast<double>(tick.moment), mapping.view.end);
        EXPECT_EQ(tick.x, TimePixelX(mapping, static_cast<double>(tick.moment)));
        EXPECT_EQ(tick.label, TickLabel(axis, tick.moment - zero, ticks.stepSeconds));
        EXPECT_LE(tick.labelLeft + tick.labelWidth, labelsEnd) << "clear of the caption";
        if (i > 0) {
            const TimeTick& before = ticks.ticks[i - 1];
            // Two separate rules: ticks keep a least distance, and labels, which can be wider than
            // that distance, keep a gap as well.
            EXPECT_GE(tick.x - before.x, kMinTickSpacing);
            EXPECT_GE(tick.labelLeft, before.labelLeft + before.labelWidth + kTickLabelGap)
                << before.label << " and " << tick.label << " overlap";
        }
    }
}

TEST(TimeAxisTicksSweepTest, NoLabelOverlapsAnotherOrTheCaption) {
    // The chart's own font and a much wider one; with the chart's, a plot of 400 pixels
    // or more always has room for two labels.
    const TextWidth chartFont = SevenPixelsPerByte;
    const TextWidth wideFont = [](std::string_view text) {
        return 11 * static_cast<int>(text.size()) + 3;
    };
    for (const ChartAxis axis : {ChartAxis::kClock, ChartAxis::kElapsed}) {
        for (const int width : {160, 400, 700, 1400}) {
            // A start at zero, one between whole seconds, and one 777 s before midnight, so that
            // longer spans cross it.
            for (const double start : {0.0, 12345.6, kDay - 777.0}) {
                // Growing by 1.3 each time, 42 spans cover 10 s to over five days.
                for (double span = 10.0; span <= 7.0 * kDay; span *= 1.3) {
                    for (const TextWidth* font : {&chartFont, &wideFont}) {
                        const TimeMapping mapping = {{start, start + span}, kLeft, kLeft + width};
                        // With a zero of 1000 and a start of 0.0, early ticks lie before the zero
                        // and get negative labels.
                        const RunSeconds zero = axis == ChartAxis::kElapsed ? 1000 : 0;
                        const int labelsEnd = kLeft + width - 50;
                        SCOPED_TRACE(testing::Message()
                                     << span << " s from " << start << " over " << width << " px");
                        const TimeTicks ticks =
                            TimeAxisTicks(mapping, axis, zero, *font, labelsEnd);
                        ExpectReadableAxis(mapping, axis, zero, ticks, labelsEnd);
                        // Narrow plots and the wide font may leave room for fewer than two labels;
                        // the rules above still apply to the ticks they get.
                        if (width >= 400 && font == &chartFont) {
                            EXPECT_GE(ticks.ticks.size(), 2u);
                        }
                    }
                }
            }
        }
    }
}

TEST(TimeAxisTicksSweepTest, NothingToShowGivesNoTicks) {
    const TimeTicks noWidth =
        TimeAxisTicks({{0.0, 100.0}, 50, 50}, ChartAxis::kClock, 0, SevenPixelsPerByte, 700);
    EXPECT_TRUE(noWidth.ticks.empty());
    // At 1e300 adding 100 changes nothing in a double, so this view has no length.
    const TimeTicks farAway = TimeAxisTicks({{1e300, 1e300 + 100.0}, 50, 750}, ChartAxis::kClock, 0,
                                            SevenPixelsPerByte, 700);
    EXPECT_TRUE(farAway.ticks.empty());
    const TimeTicks hugeLabels = TimeAxisTicks(
        {{0.0, 3600.0}, 50, 750}, ChartAxis::kClock, 0, [](std::string_view) { return 100000; },
        700);
    EXPECT_TRUE(hugeLabels.ticks.empty()) << "no label fits before the caption";
}

}  // namespace
}  // namespace zek::chart

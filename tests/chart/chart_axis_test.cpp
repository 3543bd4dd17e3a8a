/*
 * Checks that the axis choice survives being turned into its setting name and back, and pins the
 * captions and menu labels of the number, clock and elapsed axes.
 */
#include "chart/chart_axis.h"

#include <gtest/gtest.h>

namespace zek::chart {
namespace {

TEST(ChartAxisTest, SettingNamesReadBackAndAnUnknownOneIsTheNumberAxis) {
    for (const ChartAxis axis : chartAxes) {
        EXPECT_EQ(AxisFromSettingName(AxisSettingName(axis)), axis);
    }
    EXPECT_EQ(AxisSettingName(ChartAxis::kClock), "clock");
    EXPECT_EQ(AxisSettingName(ChartAxis::kElapsed), "elapsed");
    // Matching is exact, so a capital letter or a trailing space is enough to miss, and a miss
    // gives the number axis instead of an error.
    for (const char* unknown : {"", "Clock", "clock ", "time", "numbers"}) {
        EXPECT_EQ(AxisFromSettingName(unknown), ChartAxis::kNumber) << "«" << unknown << "»";
    }
}

TEST(ChartAxisTest, CaptionsAndMenuLabelsNameTheAxis) {
    EXPECT_EQ(AxisCaption(ChartAxis::kNumber), "nr.pomiaru");
    EXPECT_EQ(AxisCaption(ChartAxis::kClock), "godzina");
    EXPECT_EQ(AxisCaption(ChartAxis::kElapsed), "czas");
    EXPECT_EQ(AxisMenuLabel(ChartAxis::kNumber), "numer pomiaru");
    EXPECT_EQ(AxisMenuLabel(ChartAxis::kClock), "godzina");
    EXPECT_EQ(AxisMenuLabel(ChartAxis::kElapsed), "czas od początku");
}

}  // namespace
}  // namespace zek::chart

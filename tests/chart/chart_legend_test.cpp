/*
 * Checks where LayoutLegend puts the chart's legend and what it lists. The mask picks the sensors,
 * the names complete their labels, and a text measuring function passed in sets the width, so no
 * font is needed here. The box hangs in the upper right corner of the plot, and ReadoutTopRight
 * takes that box to place the readout below it. A legend without entries stands for no legend at
 * all.
 */
#include "chart/chart_legend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zek::chart {
namespace {

// A plot from (50, 20) to (650, 460), as a 700 x 500 panel lays it out.
ChartScale Plot(int right = 650, int bottom = 460) {
    ChartScale scale;
    scale.chartOriginX = 50;
    scale.chartOriginY = bottom;
    scale.chartAxisTop = {50, 20};
    scale.chartAxisRight = right;
    scale.plottable = true;
    return scale;
}

// Seven pixels a byte: every label measured by its length.
int ByteWidth(std::string_view text) { return 7 * static_cast<int>(text.size()); }
constexpr int kLine = 15;

std::vector<std::string> Labels(const ChartLegend& legend) {
    std::vector<std::string> labels;
    for (const LegendEntry& entry : legend.entries) labels.push_back(entry.label);
    return labels;
}

TEST(ChartLegend, ListsEachShownSensorInDrawingOrderWithItsNameAndColour) {
    measure::SensorNames names;
    names[2] = "Piec";
    // Bits 0, 2 and 7 of 0x85 choose T1, T3 and T8. T4 has a name but no bit, so it must not
    // appear.
    names[3] = "not shown";
    const ChartLegend legend = LayoutLegend(Plot(), 0x85, names, ByteWidth, kLine);
    EXPECT_EQ(Labels(legend), (std::vector<std::string>{"T1", "T3 Piec", "T8"}));
    ASSERT_EQ(legend.entries.size(), 3U);
    EXPECT_EQ(legend.entries[1].colour, seriesColours[2]);
}

TEST(ChartLegend, StandsInsideThePlotsUpperRightCornerAndHoldsItsWidestLabel) {
    measure::SensorNames names;
    names[0] = "Łaźnia wodna";  // 14 bytes
    const ChartLegend legend = LayoutLegend(Plot(), 0x03, names, ByteWidth, kLine);
    const PixelRect box = legend.box;
    EXPECT_EQ(box.x + box.width, 650 - kReadoutMargin);
    EXPECT_EQ(box.y, 20 + kReadoutMargin);
    EXPECT_EQ(box.height, 2 * kReadoutPadding + 2 * kLine);
    const LegendEntry& widest = legend.entries[0];
    // With "T1 " in front the label is 17 bytes, 119 pixels, and has to end exactly where the
    // right padding begins.
    EXPECT_EQ(widest.textTopLeft.x + ByteWidth(widest.label), box.x + box.width - kReadoutPadding);
    // Each entry on its own line, the stroke at its middle, before the text.
    EXPECT_EQ(legend.entries[1].textTopLeft.y, widest.textTopLeft.y + kLine);
    EXPECT_EQ(widest.stroke.from.y, widest.textTopLeft.y + kLine / 2);
    EXPECT_LT(widest.stroke.to.x, widest.textTopLeft.x);
    EXPECT_GE(widest.stroke.from.x, box.x + kReadoutPadding);
}

struct NoLegendCase {
    const char* name;
    ChartScale scale;
    std::uint32_t mask;
};

class NoLegend : public testing::TestWithParam<NoLegendCase> {};

TEST_P(NoLegend, IsLaidOut) {
    const ChartLegend legend =
        LayoutLegend(GetParam().scale, GetParam().mask, measure::SensorNames{}, ByteWidth, kLine);
    EXPECT_TRUE(legend.entries.empty());
}

// The narrow plot is 40 pixels wide; the low one is 100 pixels high, less than the 120 that eight
// lines of 15 need.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoLegend,
    testing::Values(NoLegendCase{"NoLineOn", Plot(), 0},
                    NoLegendCase{"NoScale", ChartScale{}, 0xFF},
                    NoLegendCase{"PlotTooNarrow", Plot(90), 0x01},
                    NoLegendCase{"PlotTooLowForEightLines", Plot(650, 120), 0xFF}),
    [](const testing::TestParamInfo<NoLegendCase>& tested) { return tested.param.name; });

TEST(ChartLegend, TheReadoutInTheRightCornerStandsBelowIt) {
    const ChartScale scale = Plot();
    const ChartLegend legend = LayoutLegend(scale, 0x0F, {}, ByteWidth, kLine);
    EXPECT_EQ(ReadoutTopRight(scale, legend), legend.box.y + legend.box.height + kReadoutMargin);
    // An empty legend takes no room, so the readout moves up to the corner itself.
    EXPECT_EQ(ReadoutTopRight(scale, ChartLegend{}), 20 + kReadoutMargin);
}

}  // namespace
}  // namespace zek::chart

/*
 * Holds the texts of each chart axis in one table, which the lookups index by the enum's value;
 * only AxisFromSettingName searches it the other way.
 */
#include "chart/chart_axis.h"

#include <cstddef>

namespace zek::chart {
namespace {

struct AxisTexts {
    std::string_view settingName;
    std::string_view caption;
    std::string_view menuLabel;
};

// In the order of ChartAxis.
constexpr std::array<AxisTexts, chartAxes.size()> kAxisTexts = {{
    {"number", "nr.pomiaru", "numer pomiaru"},
    {"clock", "godzina", "godzina"},
    {"elapsed", "czas", "czas od początku"},
}};

// Reordering ChartAxis without reordering the table would give an axis another one's texts.
const AxisTexts& TextsOf(ChartAxis axis) { return kAxisTexts[static_cast<std::size_t>(axis)]; }

}  // namespace

std::string_view AxisSettingName(ChartAxis axis) { return TextsOf(axis).settingName; }

ChartAxis AxisFromSettingName(std::string_view name) {
    for (const ChartAxis axis : chartAxes) {
        // The match is exact, so "Clock" falls through to the number axis.
        if (TextsOf(axis).settingName == name) {
            return axis;
        }
    }
    return ChartAxis::kNumber;
}

std::string_view AxisCaption(ChartAxis axis) { return TextsOf(axis).caption; }

std::string_view AxisMenuLabel(ChartAxis axis) { return TextsOf(axis).menuLabel; }

}  // namespace zek::chart

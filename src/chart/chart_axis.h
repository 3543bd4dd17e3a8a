#pragma once

#include <array>
#include <string_view>

namespace zek::chart {

// What the chart's X axis counts: the rows' numbers (the default), their clock time, or the
// time since the table's first timed row.
enum class ChartAxis { kNumber, kClock, kElapsed };

inline constexpr std::array<ChartAxis, 3> chartAxes = {ChartAxis::kNumber, ChartAxis::kClock,
                                                       ChartAxis::kElapsed};

// How the settings file names the axis.
std::string_view AxisSettingName(ChartAxis axis);
// The axis a settings value names; an unknown value gives the default, the number axis.
ChartAxis AxisFromSettingName(std::string_view name);

// The caption at the end of the X axis.
std::string_view AxisCaption(ChartAxis axis);
// The axis' radio item in the chart menu.
std::string_view AxisMenuLabel(ChartAxis axis);

// Whether the axis places rows by their time.
inline bool IsTimeAxis(ChartAxis axis) { return axis != ChartAxis::kNumber; }

}  // namespace zek::chart

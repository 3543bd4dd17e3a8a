#include "chart/time_ticks.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace zek::chart {
namespace {

// Steps a person counts in, up to a day; longer ones are whole days, 1-2-5 times ten.
constexpr std::array<std::int64_t, 17> kStepsWithinDay = {
    // clang-format off
    1, 2, 5, 10, 15, 30,
    kSecondsPerMinute, 2 * kSecondsPerMinute, 5 * kSecondsPerMinute, 10 * kSecondsPerMinute,
    15 * kSecondsPerMinute, 30 * kSecondsPerMinute,
    kSecondsPerHour, 2 * kSecondsPerHour, 3 * kSecondsPerHour, 6 * kSecondsPerHour,
    12 * kSecondsPerHour,
    // clang-format on
};
// No view of a table's rows needs a longer step (2^50 s are 35 million years): a view that
// would is taken as one without ticks.
constexpr std::int64_t kLongestStep = std::int64_t{1} << 50;

constexpr std::string_view kDayLabel = "dzień ";

std::int64_t NextStep(std::int64_t step) {
    for (const std::int64_t candidate : kStepsWithinDay) {
        if (candidate > step) {
            return candidate;
        }
    }
    if (step < kSecondsPerDay) {
        return kSecondsPerDay;
    }
    std::int64_t decade = kSecondsPerDay;
    while (decade * 10 <= step) {
        decade *= 10;
    }
    const std::int64_t leading = step / decade;  // 1, 2 or 5
    return leading == 1 ? 2 * decade : leading == 2 ? 5 * decade : 10 * decade;
}

// Whether ticks `step` seconds apart stand kMinTickSpacing pixels apart or more.
bool SpacedEnough(std::int64_t step, double viewSeconds, int plotWidth) {
    return static_cast<double>(step) * plotWidth >= kMinTickSpacing * viewSeconds;
}

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// "h:mm" or "h:mm:ss" of `seconds`, not negative; hours unbounded, or two digits when `padHours`.
std::string HoursMinutesSeconds(std::int64_t seconds, bool padHours, bool withSeconds) {
    const auto hours = static_cast<long long>(seconds / kSecondsPerHour);
    const auto minutes = static_cast<long long>(seconds / kSecondsPerMinute % kMinutesPerHour);
    const auto rest = static_cast<long long>(seconds % kSecondsPerMinute);
    char text[40];
    if (withSeconds) {
        std::snprintf(text, sizeof text, padHours ? "%02lld:%02lld:%02lld" : "%lld:%02lld:%02lld",
                      hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof text, padHours ? "%02lld:%02lld" : "%lld:%02lld", hours,
                      minutes);
    }
    return text;
}

// The ticks of one step over the view, every one with its label; nothing when a step this
// fine would give more ticks than pixels.
std::vector<TimeTick> TicksOfStep(const TimeMapping& mapping, ChartAxis axis, RunSeconds zero,
                                  std::int64_t step, const TextWidth& textWidth) {
    std::vector<TimeTick> ticks;
    const double first =
        std::ceil((mapping.view.start - static_cast<double>(zero)) / static_cast<double>(step));
    const double last =
        std::floor((mapping.view.end - static_cast<double>(zero)) / static_cast<double>(step));
    // Beyond 2^53 whole numbers of seconds are no longer exact: no view a table gives.
    constexpr double kExactLimit = 9007199254740992.0;
    if (!(std::fabs(first) < kExactLimit && std::fabs(last) < kExactLimit &&
          last - first < mapping.right - mapping.left + 1)) {
        return ticks;
    }
    for (auto index = static_cast<std::int64_t>(first); index <= static_cast<std::int64_t>(last);
         ++index) {
        const std::int64_t value = index * step;
        TimeTick tick;
        tick.moment = zero + value;
        tick.x = TimePixelX(mapping, static_cast<double>(tick.moment));
        tick.label = TickLabel(axis, value, step);
        tick.labelWidth = textWidth(tick.label);
        tick.labelLeft = tick.x - tick.labelWidth / 2;
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

bool LabelsApart(const std::vector<TimeTick>& ticks) {
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        if (ticks[i - 1].labelLeft + ticks[i - 1].labelWidth + kTickLabelGap > ticks[i].labelLeft) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::int64_t TickStepSeconds(double viewSeconds, int plotWidth) {
    if (plotWidth <= 0 || !std::isfinite(viewSeconds) || viewSeconds <= 0.0) {
        return 0;
    }
    std::int64_t step = kStepsWithinDay.front();
    while (!SpacedEnough(step, viewSeconds, plotWidth)) {
        step = NextStep(step);
        if (step > kLongestStep) {
            return 0;
        }
    }
    return step;
}

RunSeconds AxisZero(ChartAxis axis, const RowTimeline& timeline) {
    if (axis != ChartAxis::kElapsed || timeline.Empty()) {
        return 0;
    }
    return timeline.Rows().front().seconds;
}

std::string TickLabel(ChartAxis axis, std::int64_t value, std::int64_t step) {
    const bool withSeconds = step < kSecondsPerMinute;
    if (axis == ChartAxis::kElapsed) {
        const std::string magnitude =
            HoursMinutesSeconds(value < 0 ? -value : value, false, withSeconds);
        return value < 0 ? "-" + magnitude : magnitude;
    }
    const std::int64_t day = FloorDivide(value, kSecondsPerDay);
    if (step >= kSecondsPerDay) {
        return std::string(kDayLabel) + std::to_string(day + 1);
    }
    return HoursMinutesSeconds(value - day * kSecondsPerDay, true, withSeconds);
}

TimeTicks TimeAxisTicks(const TimeMapping& mapping, ChartAxis axis, RunSeconds zero,
                        const TextWidth& textWidth, int labelsEnd) {
    TimeTicks result;
    std::int64_t step = TickStepSeconds(mapping.view.Length(), mapping.right - mapping.left);
    if (step == 0) {
        return result;
    }
    std::vector<TimeTick> ticks = TicksOfStep(mapping, axis, zero, step, textWidth);
    while (!LabelsApart(ticks)) {
        step = NextStep(step);
        if (step > kLongestStep) {
            return result;
        }
        ticks = TicksOfStep(mapping, axis, zero, step, textWidth);
    }
    result.stepSeconds = step;
    for (TimeTick& tick : ticks) {
        if (tick.labelLeft + tick.labelWidth <= labelsEnd) {
            result.ticks.push_back(std::move(tick));
        }
    }
    return result;
}

}  // namespace zek::chart

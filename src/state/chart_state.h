#pragma once
// The geometry and scale of the last chart drawing, and the user's choice of sensor lines.
// Rewritten by every drawing; only channelMask carries user state from one drawing to the next.

#include <cstdint>

namespace zek::state {

struct ChartPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct ChartState {
    std::int32_t chartPoints = 0;
    float chartMax = 0.0f;
    float chartMin = 0.0f;
    std::int32_t chartXDivs = 0;
    std::int32_t chartYDivs = 0;
    std::int32_t chartXStep = 0;
    float chartYStep = 0.0f;
    ChartPoint chartAxisTop;
    std::int32_t chartOriginX = 0;
    std::int32_t chartOriginY = 0;
    std::int32_t chartAxisRight = 0;
    std::int32_t chartAxisY = 0;
    // Bit n set: the line of sensor n + 1 is drawn. No line until the user switches one on.
    std::int32_t channelMask = 0;
};

}  // namespace zek::state

#pragma once

#include <algorithm>
#include <cmath>

namespace zek::chart {

// Far beyond any screen, yet small enough that adding it to a coordinate
// cannot overflow and the toolkit's fixed-point drawing still takes it.
inline constexpr double kPixelLimit = 1 << 20;

// A pixel offset, truncated and kept within kPixelLimit; a NaN offset is 0.
inline int TruncateToPixels(double offset) {
    if (std::isnan(offset)) {
        return 0;
    }
    return static_cast<int>(std::clamp(offset, -kPixelLimit, kPixelLimit));
}

// Device pixels of the target: origin at the top left corner, y growing downwards.
struct PixelPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(PixelPoint a, PixelPoint b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(PixelPoint a, PixelPoint b) { return !(a == b); }
};

struct PixelLine {
    PixelPoint from;
    PixelPoint to;

    friend bool operator==(const PixelLine& a, const PixelLine& b) {
        return a.from == b.from && a.to == b.to;
    }
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

}  // namespace zek::chart

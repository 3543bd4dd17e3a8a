#pragma once

namespace zek::chart {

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

#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "chart/pixel_geometry.h"

namespace zek::chart {

// Shortens a polyline whose points come with x never decreasing, as a
// sensor's line does, without changing the pixels it covers.
//
// Thousands of table rows can share one pixel column. The segments between
// them are vertical, and together they cover the column from the run's
// highest to its lowest point, so the run's entry, its two extremes in the
// order they came, and its exit draw the same. A line of any length thus
// keeps at most four points per pixel column, and one DrawLines call draws it.
class PolylineReducer {
public:
    void Add(PixelPoint point);
    // The shortened line; the reducer is empty afterwards.
    std::vector<PixelPoint> Finish();

private:
    // A run this short is passed on as it came.
    static constexpr std::size_t kRunKeptWhole = 4;

    void FlushRun();

    std::vector<PixelPoint> points_;
    // The current run of points on one pixel column.
    std::array<PixelPoint, kRunKeptWhole> runHead_{};
    std::size_t runLength_ = 0;
    PixelPoint top_;
    std::size_t topIndex_ = 0;
    PixelPoint bottom_;
    std::size_t bottomIndex_ = 0;
    PixelPoint last_;
};

}  // namespace zek::chart

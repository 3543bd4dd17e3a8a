#pragma once

#include <array>
#include <cstdint>

#include "chart/sensor_labels.h"

namespace zek::chart {

// A colour as 0xRRGGBB.
using RgbColour = std::uint32_t;

struct RgbComponents {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

constexpr RgbComponents SplitColour(RgbColour colour) {
    return {static_cast<std::uint8_t>((colour >> 16) & 0xFF),
            static_cast<std::uint8_t>((colour >> 8) & 0xFF),
            static_cast<std::uint8_t>(colour & 0xFF)};
}

// The order in which the sensor lines are drawn: a later line covers an
// earlier one where they cross.
inline constexpr std::array<int, kSensorCount> channelOrder = {0, 1, 2, 3, 4, 5, 6, 7};

// Sensor n's bit in the user's channel mask.
inline constexpr std::array<std::uint32_t, kSensorCount> channelBits = {0x01, 0x02, 0x04, 0x08,
                                                                        0x10, 0x20, 0x40, 0x80};

// Sensor n's line colour.
inline constexpr std::array<RgbColour, kSensorCount> seriesColours = {
    0x0094FF, 0x3BD700, 0xF61B05, 0xF6D705, 0xF68605, 0xF686FF, 0x12F2AA, 0xE19637};

// The plot area: a black field in a light grey frame, with light grey axes
// and grid, and white captions and numbers.
inline constexpr RgbColour kFrameColour = 0xC0C0C0;
inline constexpr RgbColour kPlotFillColour = 0x000000;
inline constexpr RgbColour kGridColour = 0xC0C0C0;
inline constexpr RgbColour kTextColour = 0xFFFFFF;

inline constexpr int kFramePenWidth = 2;  // frame and both axes
inline constexpr int kGridPenWidth = 1;
inline constexpr int kSeriesPenWidth = 2;
// A sensor line of a single reading is a dot of this radius.
inline constexpr int kSeriesDotRadius = 3;
// The readout over the plot: a thin marker at the row under the pointer, and a box of the
// plot's colours this far inside the plot's top corner, its lines this far inside the box.
inline constexpr RgbColour kReadoutMarkerColour = 0xFFFFFF;
inline constexpr int kReadoutMarkerPenWidth = 1;
inline constexpr int kReadoutMargin = 8;
inline constexpr int kReadoutPadding = 4;
// Captions and numbers: a sans-serif face of this size, normal style and weight.
inline constexpr int kTextPointSize = 10;

}  // namespace zek::chart

/*
 * Converts between moments and pixel columns, and moves the visible span for zoom and pan. Every
 * function that takes a mapping asks Readable first, which keeps SecondsPerPixel from dividing by
 * zero. Zoom and pan work out a wanted start and length, then PlaceSpan pushes the result back
 * inside the whole span.
 */
#include "chart/time_mapping.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_view.h"
#include "chart/pixel_geometry.h"

namespace zek::chart {
namespace {

bool Readable(const TimeMapping& mapping) {
    const double length = mapping.view.Length();
    return mapping.right > mapping.left && std::isfinite(length) && length > 0.0;
}

double SecondsPerPixel(const TimeMapping& mapping) {
    return mapping.view.Length() / (mapping.right - mapping.left);
}

// A span of `length` starting as near `start` as `whole` allows.
TimeSpan PlaceSpan(double start, double length, TimeSpan whole) {
    // In a whole of [0, 100], a length of 30 wanted at 90 starts at 70. The max keeps the clamp's
    // bounds in order when `length` exceeds the whole, which then starts at whole.start.
    const double first = std::clamp(start, whole.start, std::max(whole.start, whole.end - length));
    return {first, first + length};
}

}  // namespace

TimeSpan WholeTimeSpan(const RowTimeline& timeline) {
    if (timeline.Empty()) {
        return {0.0, kMinViewSeconds};
    }
    const auto first = static_cast<double>(timeline.Rows().front().seconds);
    const auto last = static_cast<double>(timeline.Rows().back().seconds);
    return {first, std::max(last, first + kMinViewSeconds)};
}

double TimeAtPixel(const TimeMapping& mapping, int x) {
    if (!Readable(mapping)) {
        return mapping.view.start;
    }
    const int offset = std::clamp(x, mapping.left, mapping.right) - mapping.left;
    return mapping.view.start + offset * SecondsPerPixel(mapping);
}

int TimePixelX(const TimeMapping& mapping, double seconds) {
    if (!Readable(mapping)) {
        return mapping.left;
    }
    return mapping.left +
           TruncateToPixels((seconds - mapping.view.start) / SecondsPerPixel(mapping));
}

TimeSpan ZoomTimeSpan(const TimeMapping& mapping, TimeSpan whole, int x, double notches) {
    if (!Readable(mapping) || !std::isfinite(notches) || !(whole.Length() > 0.0)) {
        return mapping.view;
    }
    // Without the min, a whole span under kMinViewSeconds would give the clamp a lower bound above
    // its upper one.
    const double narrowest = std::min(kMinViewSeconds, whole.Length());
    const double length = std::clamp(mapping.view.Length() / std::pow(kZoomPerNotch, notches),
                                     narrowest, whole.Length());
    const double anchor = TimeAtPixel(mapping, x);
    const double pointerShare =
        static_cast<double>(std::clamp(x, mapping.left, mapping.right) - mapping.left) /
        (mapping.right - mapping.left);
    // Zooming a view of [0, 100] on columns 0 to 100 to length 50 at column 25 starts it at 12.5,
    // so moment 25 stays at column 25.
    return PlaceSpan(anchor - pointerShare * length, length, whole);
}

TimeSpan PanTimeSpan(const TimeMapping& atStart, TimeSpan whole, int dx) {
    if (!Readable(atStart)) {
        return atStart.view;
    }
    // `dx` counts from the grab, not from the last move. At 2 seconds per pixel, 10 pixels to the
    // right start the view 20 seconds earlier.
    return PlaceSpan(atStart.view.start - dx * SecondsPerPixel(atStart), atStart.view.Length(),
                     whole);
}

}  // namespace zek::chart

#pragma once

#include "chart/row_timeline.h"

namespace zek::chart {

// Moments [start, end] of a run, in RunSeconds.
struct TimeSpan {
    double start = 0.0;
    double end = 0.0;

    double Length() const { return end - start; }
};

// A view in time is never narrower than this, nor is a zoom: a timeline of one moment, or of a
// few within a second, still gets an axis a person can read.
inline constexpr double kMinViewSeconds = 10.0;

// The span of a whole timeline: its first moment to its last, made kMinViewSeconds long when
// shorter by moving the end; an empty timeline gives [0, kMinViewSeconds].
TimeSpan WholeTimeSpan(const RowTimeline& timeline);

// Where a drawing in time puts moments: view.start on pixel column `left`, view.end on `right`.
struct TimeMapping {
    TimeSpan view;
    int left = 0;
    int right = 0;
};

// The moment under pixel column `x`, `x` taken within [left, right]. A mapping without width
// or span gives view.start.
double TimeAtPixel(const TimeMapping& mapping, int x);
// The pixel column of `seconds`, truncated towards the left; far outside the view it is kept
// within kPixelLimit of `left`, and a NaN lies on `left`.
int TimePixelX(const TimeMapping& mapping, double seconds);

// The view after `notches` wheel notches (positive: zoom in) with the pointer at pixel column
// `x` of `mapping`: the moment under the pointer stays under it, the length stays between
// kMinViewSeconds (or the whole span, when shorter) and the whole span, and the view stays
// within `whole`. A mapping that cannot be read back (no width, no span) keeps its view.
TimeSpan ZoomTimeSpan(const TimeMapping& mapping, TimeSpan whole, int x, double notches);

// The view after the pointer dragged `dx` pixels from where the drawing `atStart` was grabbed:
// the moments follow the pointer, the length stays, and the view stays within `whole`.
TimeSpan PanTimeSpan(const TimeMapping& atStart, TimeSpan whole, int dx);

}  // namespace zek::chart

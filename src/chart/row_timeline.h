#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/row_readings.h"
#include "chart/time_of_day.h"

namespace zek::chart {

// A moment of a run on the time axes: seconds since the midnight before the run's first timed
// row, so that modulo a day it is that moment's time of day.
using RunSeconds = std::int64_t;

// A table row that has a time, and where it stands on the time axes.
struct TimedRow {
    std::size_t row = 0;
    RunSeconds seconds = 0;
};

// Timed rows [first, last), as indices into a timeline's Rows().
struct TimedSpan {
    std::size_t first = 0;
    std::size_t last = 0;

    std::size_t Size() const { return last > first ? last - first : 0; }
};

// Places the times of day of a run's rows, in table order, on the run's clock. A time earlier
// than the one before it means a day has passed, so a run through midnight keeps going right;
// where one day is not enough (hours past 24 from a device counting from its start), as many
// whole days as make it no earlier. Equal times stay equal.
class DayCounter {
public:
    RunSeconds Place(std::int32_t timeOfDay);

private:
    std::int64_t days_ = 0;
    RunSeconds last_ = 0;
};

// The rows of a table that have a time, on the run's clock, in row order and so in time order.
class RowTimeline {
public:
    RowTimeline() = default;

    // The timeline of rows 0 to rowCount - 1 whose time of day timeOf(row), an
    // std::optional<std::int32_t>, holds one; rows without one are left out, and a row's
    // "row before" is the nearest row before it in table order that has a time.
    template <typename TimeOfRow>
    static RowTimeline Count(std::size_t rowCount, TimeOfRow&& timeOf);

    // The timeline of a table's rows as the reading cache holds them.
    static RowTimeline Of(const std::vector<RowReadings>& rows);

    const std::vector<TimedRow>& Rows() const { return rows_; }
    bool Empty() const { return rows_.empty(); }

    // The timed rows whose moments lie within [start, end].
    TimedSpan Within(double start, double end) const;
    // The timed row nearest to `seconds`, the earlier of two as near; nothing on an empty
    // timeline. An index into Rows().
    std::optional<std::size_t> Nearest(double seconds) const;

private:
    std::vector<TimedRow> rows_;
};

template <typename TimeOfRow>
RowTimeline RowTimeline::Count(std::size_t rowCount, TimeOfRow&& timeOf) {
    RowTimeline timeline;
    DayCounter days;
    for (std::size_t row = 0; row < rowCount; ++row) {
        const std::optional<std::int32_t> timeOfDay = timeOf(row);
        if (timeOfDay) {
            timeline.rows_.push_back({row, days.Place(*timeOfDay)});
        }
    }
    return timeline;
}

}  // namespace zek::chart

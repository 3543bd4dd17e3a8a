/*
 * Puts timed rows on a clock that never runs backwards and searches it by moment. Of feeds the
 * cached times through Count, whose DayCounter turns each time of day into seconds over the whole
 * run. Within and Nearest use binary search and depend on that order.
 */
#include "chart/row_timeline.h"

#include <algorithm>

namespace zek::chart {

RunSeconds DayCounter::Place(std::int32_t timeOfDay) {
    RunSeconds moment = days_ * kSecondsPerDay + timeOfDay;
    if (moment < last_) {
        // Rounds the shortfall up to whole days: after 23:59:50 (86390), 00:00:10 falls 86380
        // short, which adds one day and gives 86410.
        days_ += (last_ - moment + kSecondsPerDay - 1) / kSecondsPerDay;
        moment = days_ * kSecondsPerDay + timeOfDay;
    }
    last_ = moment;
    return moment;
}

RowTimeline RowTimeline::Of(const std::vector<RowReadings>& rows) {
    return Count(rows.size(), [&rows](std::size_t row) { return rows[row].TimeOfDay(); });
}

TimedSpan RowTimeline::Within(double start, double end) const {
    const auto first =
        std::lower_bound(rows_.begin(), rows_.end(), start, [](const TimedRow& row, double moment) {
            return static_cast<double>(row.seconds) < moment;
        });
    const auto last =
        std::upper_bound(first, rows_.end(), end, [](double moment, const TimedRow& row) {
            return moment < static_cast<double>(row.seconds);
        });
    return {static_cast<std::size_t>(first - rows_.begin()),
            static_cast<std::size_t>(last - rows_.begin())};
}

std::optional<std::size_t> RowTimeline::Nearest(double seconds) const {
    if (rows_.empty()) {
        return std::nullopt;
    }
    const std::size_t after = Within(seconds, seconds).first;
    if (after == 0) {
        return 0;
    }
    if (after == rows_.size()) {
        return after - 1;
    }
    const double before = seconds - static_cast<double>(rows_[after - 1].seconds);
    const double later = static_cast<double>(rows_[after].seconds) - seconds;
    // Rows at 10 and 20 are both 5 away from 15; the strict comparison then keeps the one at 10.
    return later < before ? after : after - 1;
}

}  // namespace zek::chart

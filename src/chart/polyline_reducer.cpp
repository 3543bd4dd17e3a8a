/*
 * Gathers neighbouring points of equal x into a run and writes the run out when x changes or
 * Finish is called, so Finish must follow the last Add.
 */
#include "chart/polyline_reducer.h"

#include <utility>

namespace zek::chart {

void PolylineReducer::Add(PixelPoint point) {
    if (runLength_ > 0 && point.x != runHead_[0].x) {
        FlushRun();
    }
    if (runLength_ < runHead_.size()) {
        runHead_[runLength_] = point;
    }
    if (runLength_ == 0 || point.y < top_.y) {
        top_ = point;
        topIndex_ = runLength_;
    }
    if (runLength_ == 0 || point.y > bottom_.y) {
        bottom_ = point;
        bottomIndex_ = runLength_;
    }
    last_ = point;
    ++runLength_;
}

std::vector<PixelPoint> PolylineReducer::Finish() {
    FlushRun();
    return std::exchange(points_, {});
}

void PolylineReducer::FlushRun() {
    if (runLength_ <= runHead_.size()) {
        points_.insert(points_.end(), runHead_.begin(),
                       runHead_.begin() + static_cast<std::ptrdiff_t>(runLength_));
    } else {
        // For example, y values 5, 9, 2, 7, 6 in one column leave 5, 9, 2, 6.
        points_.push_back(runHead_[0]);
        if (topIndex_ < bottomIndex_) {
            points_.push_back(top_);
            points_.push_back(bottom_);
        } else {
            points_.push_back(bottom_);
            points_.push_back(top_);
        }
        points_.push_back(last_);
    }
    // The length alone marks the run as empty: the next point overwrites both extremes.
    runLength_ = 0;
}

}  // namespace zek::chart

#pragma once
// Each sensor's alarm state as the world outside the program sees it (the broker's alarm
// topic): on while any alarm of the sensor is on, over, under or no data.

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "alarm/alarm_monitor.h"

namespace zek::alarm {

class SensorAlarmStates {
public:
    // Sensor 0 (T1) .. 7 (T8) has an alarm on, or none any more.
    using Change = std::function<void(std::size_t sensor, bool on)>;

    // Takes the alarms on now and tells each sensor whose state that changed, in sensor order.
    // Called after all the events of one step, so an alarm that ends as another of the same
    // sensor starts (no data, then a number past the limit) leaves the sensor on throughout.
    void Update(const std::vector<ActiveAlarm>& active, const Change& change);

    bool On(std::size_t sensor) const { return on_[sensor]; }

private:
    std::array<bool, measure::kSensorCount> on_{};
};

}  // namespace zek::alarm

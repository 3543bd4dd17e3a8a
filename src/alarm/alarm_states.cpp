/*
 * Folds the alarms on into one flag per sensor and reports only the flags that flipped, each
 * stored before its callback runs.
 */
#include "alarm/alarm_states.h"

namespace zek::alarm {

void SensorAlarmStates::Update(const std::vector<ActiveAlarm>& active, const Change& change) {
    std::array<bool, measure::kSensorCount> on{};
    for (const ActiveAlarm& alarm : active) on[alarm.sensor] = true;
    for (std::size_t sensor = 0; sensor < on.size(); ++sensor) {
        if (on[sensor] == on_[sensor]) continue;
        on_[sensor] = on[sensor];
        change(sensor, on[sensor]);
    }
}

}  // namespace zek::alarm

#pragma once

#include <string>
#include <vector>

#include "alarm/alarm_monitor.h"
#include "alarm/sensor_names.h"

namespace zek::alarm {

// The status line of the alarms on, empty while none is:
// "ALARM: T3 Piec 9.4 °C > 8.0; T1 Zamrażarka -17.5 °C < -18.0; T5 brak danych".
std::string AlarmStatusText(const std::vector<ActiveAlarm>& active, const SensorNames& names);

}  // namespace zek::alarm

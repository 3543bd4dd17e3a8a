#pragma once

#include <optional>
#include <string>
#include <vector>

#include "alarm/alarm_event.h"
#include "alarm/alarm_monitor.h"
#include "measure/sensor_names.h"

namespace zek::alarm {

// The status line of the alarms on, empty while none is:
// "ALARM: T3 Piec 9.4 °C > 8.0; T1 Zamrażarka -17.5 °C < -18.0; T5 brak danych".
std::string AlarmStatusText(const std::vector<ActiveAlarm>& active,
                            const measure::SensorNames& names);

// A desktop notification of an alarm's start or end.
struct AlarmNotice {
    std::string summary;  // "ALARM: T3 Piec" or "Koniec alarmu: T3 Piec"
    std::string body;     // "powyżej: 9.4 °C > 8.0", "brak danych", "powyżej, teraz 7.5 °C"
};
// None for an acknowledgement: the user has just seen the alarms.
std::optional<AlarmNotice> AlarmNoticeOf(const AlarmEvent& event,
                                         const measure::SensorNames& names);

}  // namespace zek::alarm

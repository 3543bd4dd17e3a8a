#pragma once
// The logger's alarms: the limits of the settings file watched on every live record and on
// the passing of time, each event told as one line of the log and appended to the session's
// events file beside its journal. Each sensor's alarm state (on while any of its alarms is
// on: over, under or no data) is told on every change, for the MQTT publisher.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "alarm/alarm_monitor.h"
#include "alarm/alarm_states.h"
#include "alarm/alarm_time.h"
#include "measure/measurement_table.h"
#include "measure/sensor_names.h"
#include "measure/session_recorder.h"
#include "settings/settings.h"

namespace zek::logger {

class LoggerAlarms {
public:
    using LogLine = std::function<void(const std::string&)>;
    using StateChange = alarm::SensorAlarmStates::Change;

    LoggerAlarms(measure::SessionRecorder& recorder, LogLine log, StateChange stateChange);

    // The names and limits to watch; each watched sensor's limits are logged.
    void Configure(const settings::Settings& settings);
    // The latest `records` rows of `table` arrived at `now`.
    void RecordsStored(const measure::MeasurementTable& table, std::size_t records,
                       alarm::AlarmTime now);
    // At every tick: a silence of the device raises "brak danych".
    void Tick(alarm::AlarmTime now);
    // The port is open: the silence counts from here. A lost port is no reason to stop
    // counting it: the logger waits for its device, and a device gone is a device silent.
    void PortOpened(alarm::AlarmTime now);
    // Whether any alarm of each sensor is on.
    const alarm::SensorAlarmStates& States() const { return states_; }

private:
    void Report(const std::vector<alarm::AlarmEvent>& events);

    measure::SessionRecorder& recorder_;
    LogLine log_;
    StateChange stateChange_;
    alarm::AlarmMonitor monitor_;
    measure::SensorNames names_;
    const std::string eventsFileStart_;
    alarm::SensorAlarmStates states_;
};

}  // namespace zek::logger

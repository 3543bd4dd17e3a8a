#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "alarm/alarm_event.h"
#include "alarm/alarm_time.h"
#include "alarm/sensor_alarm.h"
#include "alarm/sensor_limits.h"
#include "measure/measurement_table.h"
#include "measure/packed_row.h"
#include "measure/record_labels.h"

namespace zek::alarm {

// No record at all for this long while the link is up: every watched sensor has no data.
inline constexpr std::chrono::seconds kSilenceLimit{10};

// An alarm that is on, as the status line tells it.
struct ActiveAlarm {
    std::size_t sensor = 0;
    AlarmKind alarm = AlarmKind::Over;
    std::optional<double> value;  // the sensor's latest number
    std::optional<double> limit;  // of an over or under alarm
    bool acknowledged = false;
};

// What the limits change did: the problems that kept them from being taken, or the events of
// alarms they ended.
struct LimitsChange {
    std::vector<LimitsProblem> problems;
    std::vector<AlarmEvent> events;
    bool Taken() const { return problems.empty(); }
};

// The alarms of the thermometer's sensors, fed the live records and the passing of time; a
// loaded file is never fed. Each call returns the events it caused, in order. A sensor is
// numbered from 0 (T1) to kSensorCount - 1.
class AlarmMonitor {
public:
    AlarmMonitor();

    LimitsChange SetLimits(std::size_t sensor, const SensorLimits& limits);
    const SensorLimits& Limits(std::size_t sensor) const { return sensors_[sensor].Limits(); }

    // A record the parser stored, arrived at `now`. Only the sensors with a limit are read.
    std::vector<AlarmEvent> OnRecord(const measure::PackedRow& record, AlarmTime now);
    // The latest `records` rows the parser stored in `table`, in order, all arrived at `now`.
    std::vector<AlarmEvent> OnRecords(const measure::MeasurementTable& table,
                                      std::size_t records, AlarmTime now);
    // The time passing, at least once a second: tells a silence of kSilenceLimit.
    std::vector<AlarmEvent> OnTime(AlarmTime now);
    // The link is up from `now`: the silence counts from here until the first record.
    void OnLinkUp(AlarmTime now);
    // A link that is down is silent on purpose.
    void OnLinkDown();
    // The measurements stopped (a load): the alarms on go without an event, and the link is
    // down.
    void Stop();
    // The user has seen the alarms: one "potwierdzony" for each alarm on.
    std::vector<AlarmEvent> Acknowledge();

    // The alarms on, by sensor, the limit alarm before the no-data one.
    std::vector<ActiveAlarm> ActiveAlarms() const;
    // Whether an alarm on still waits for the user (the alarm sound's question).
    bool NeedsAcknowledgement() const;

private:
    std::array<SensorAlarm, measure::kSensorCount> sensors_;
    // Most users watch nothing; their records then cost no reading at all.
    bool anyWatched_ = false;
    bool linkUp_ = false;
    bool silent_ = false;
    AlarmTime lastHeard_{};
};

}  // namespace zek::alarm

#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "alarm/alarm_event.h"
#include "alarm/alarm_time.h"
#include "alarm/sensor_limits.h"

namespace zek::alarm {

// One sensor's alarms:
// - over: the value stays above `high` (strictly) for the delay: "powyżej"; it ends at or below
//   high - hysteresis;
// - under: below `low` for the delay: "poniżej"; it ends at or above low + hysteresis;
// - no data: the sensor has a limit and reports no number, or nothing comes at all: starts at
//   once, ends with the next number. An over or under alarm stays on through it, since only a
//   number can tell it is over.
// A value in the hysteresis band keeps an alarm on and never starts another. The delay is
// counted from the first of an unbroken run of readings past the limit, and ends in an alarm
// at the first reading of that run at least the delay later; a reading that is not past the
// limit, or no number, breaks the run.
//
// Events are appended to `out` with the sensor set and no record number.
class SensorAlarm {
public:
    explicit SensorAlarm(std::size_t sensor) : sensor_(sensor) {}

    const SensorLimits& Limits() const { return limits_; }
    // Takes limits FindLimitsProblems accepts; the caller checks them. An alarm on keeps going
    // under the new limits, with the new limit, while the latest value is still past where the
    // new limits would end it; otherwise (or when its limit is gone) it ends now. A no-data
    // alarm ends when the sensor has no limit left. A run towards the delay starts again.
    void SetLimits(const SensorLimits& limits, std::vector<AlarmEvent>& out);

    void OnNumber(double value, AlarmTime now, std::vector<AlarmEvent>& out);
    // Dashes from the sensor, or a silence of the whole device.
    void OnNoNumber(std::vector<AlarmEvent>& out);
    // One "potwierdzony" per alarm on; all of them count as acknowledged then.
    void Acknowledge(std::vector<AlarmEvent>& out);
    // Everything back to the start, the limits kept, without events.
    void Reset();

    std::optional<AlarmKind> LimitAlarm() const { return limitAlarm_; }
    bool NoDataAlarm() const { return noData_; }
    bool LimitAlarmAcknowledged() const { return limitAlarmAcknowledged_; }
    bool NoDataAcknowledged() const { return noDataAcknowledged_; }
    bool HasUnacknowledged() const {
        return (limitAlarm_ && !limitAlarmAcknowledged_) || (noData_ && !noDataAcknowledged_);
    }
    // The latest number the sensor gave, kept through no data.
    std::optional<double> LatestValue() const { return latest_; }
    // The limit of the over or under alarm on.
    std::optional<double> LimitAlarmLimit() const;

private:
    struct Run {
        AlarmKind kind;
        AlarmTime since;
    };

    void Emit(std::vector<AlarmEvent>& out, EventKind event, AlarmKind alarm,
              std::optional<double> value, std::optional<double> limit) const;
    void EndLimitAlarm(std::vector<AlarmEvent>& out, std::optional<double> value,
                       std::optional<double> limit);
    // Whether `value` lets the limit alarm on end under `limits`.
    bool EndsLimitAlarm(double value, const SensorLimits& limits) const;
    void CountTowardsAlarm(double value, AlarmTime now, std::vector<AlarmEvent>& out);

    std::size_t sensor_;
    SensorLimits limits_;
    std::optional<AlarmKind> limitAlarm_;
    bool limitAlarmAcknowledged_ = false;
    bool noData_ = false;
    bool noDataAcknowledged_ = false;
    std::optional<Run> run_;
    std::optional<double> latest_;
};

}  // namespace zek::alarm

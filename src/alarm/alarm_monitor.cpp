/*
 * Feeds records, the passing of time and link changes to one alarm object per sensor, and collects
 * the events those objects append. A record or a new link restarts the silence count, which OnTime
 * checks against the limit to report no data. The sensors' own objects hold the limits and alarm
 * states; the monitor adds only the link, the silence and whether anything is watched.
 */
#include "alarm/alarm_monitor.h"

#include <utility>

#include "measure/temperature_value.h"

namespace zek::alarm {
namespace {

template <std::size_t... Sensor>
std::array<SensorAlarm, sizeof...(Sensor)> NumberedSensors(std::index_sequence<Sensor...>) {
    // Expands to SensorAlarm(0), SensorAlarm(1) and so on, because SensorAlarm has no default
    // constructor to fill the array with. Each index then equals the sensor number in its events.
    return {SensorAlarm(Sensor)...};
}

}  // namespace

AlarmMonitor::AlarmMonitor()
    : sensors_(NumberedSensors(std::make_index_sequence<measure::kSensorCount>())) {}

LimitsChange AlarmMonitor::SetLimits(std::size_t sensor, const SensorLimits& limits) {
    LimitsChange change{FindLimitsProblems(limits), {}};
    // Refused limits return here with their problems, before the sensor's old limits or alarms are
    // touched.
    if (!change.Taken()) return change;
    sensors_[sensor].SetLimits(limits, change.events);
    // Counted afresh over all sensors: one losing its last limit must not switch off reading for
    // the others.
    anyWatched_ = false;
    for (const SensorAlarm& alarm : sensors_) anyWatched_ |= alarm.Limits().WatchesAnything();
    return change;
}

std::vector<AlarmEvent> AlarmMonitor::OnRecord(const measure::PackedRow& record, AlarmTime now) {
    // Noted even when nothing is watched, so a limit set later doesn't meet a stale time and
    // report a silence at once.
    lastHeard_ = now;
    silent_ = false;
    std::vector<AlarmEvent> events;
    if (!anyWatched_) return events;
    for (std::size_t sensor = 0; sensor < sensors_.size(); ++sensor) {
        SensorAlarm& alarm = sensors_[sensor];
        if (!alarm.Limits().WatchesAnything()) continue;
        const std::size_t column = measure::kFirstSensorColumn + sensor;
        const std::optional<double> value = measure::TemperatureValue(column, record.Cell(column));
        if (value) {
            alarm.OnNumber(*value, now, events);
        } else {
            alarm.OnNoNumber(events);
        }
    }
    if (!events.empty()) {
        // The sensors emit events without a record number, so the first cell is copied into them
        // here.
        const std::string_view number = record.Cell(0);
        for (AlarmEvent& event : events) event.recordNumberCell = number;
    }
    return events;
}

std::vector<AlarmEvent> AlarmMonitor::OnRecords(const measure::MeasurementTable& table,
                                                std::size_t records, AlarmTime now) {
    std::vector<AlarmEvent> events;
    for (std::size_t row = table.LatestRowsStart(records); row < table.RowCount(); ++row) {
        const std::vector<AlarmEvent> more = OnRecord(table.Row(row), now);
        events.insert(events.end(), more.begin(), more.end());
    }
    return events;
}

std::vector<AlarmEvent> AlarmMonitor::OnTime(AlarmTime now) {
    std::vector<AlarmEvent> events;
    // With the last record at 100 s, a call at 109 s changes nothing and one at 110 s sets the
    // flag.
    if (linkUp_ && now - lastHeard_ >= kSilenceLimit) silent_ = true;
    // Again on every call while silent: a sensor given a limit meanwhile has no data either.
    if (silent_) {
        // No duplicates come of repeating this: a sensor without limits, or already without data,
        // adds no event.
        for (SensorAlarm& alarm : sensors_) alarm.OnNoNumber(events);
    }
    return events;
}

void AlarmMonitor::OnLinkUp(AlarmTime now) {
    linkUp_ = true;
    silent_ = false;
    lastHeard_ = now;
}

void AlarmMonitor::OnLinkDown() {
    linkUp_ = false;
    silent_ = false;
}

void AlarmMonitor::Stop() {
    OnLinkDown();
    // Reset keeps the limits, so anyWatched_ stays right.
    for (SensorAlarm& alarm : sensors_) alarm.Reset();
}

std::vector<AlarmEvent> AlarmMonitor::Acknowledge() {
    std::vector<AlarmEvent> events;
    for (SensorAlarm& alarm : sensors_) alarm.Acknowledge(events);
    return events;
}

std::vector<ActiveAlarm> AlarmMonitor::ActiveAlarms() const {
    std::vector<ActiveAlarm> active;
    for (std::size_t sensor = 0; sensor < sensors_.size(); ++sensor) {
        const SensorAlarm& alarm = sensors_[sensor];
        if (const std::optional<AlarmKind> kind = alarm.LimitAlarm()) {
            active.push_back({sensor, *kind, alarm.LatestValue(), alarm.LimitAlarmLimit(),
                              alarm.LimitAlarmAcknowledged()});
        }
        if (alarm.NoDataAlarm()) {
            active.push_back({sensor, AlarmKind::NoData, std::nullopt, std::nullopt,
                              alarm.NoDataAcknowledged()});
        }
    }
    return active;
}

bool AlarmMonitor::NeedsAcknowledgement() const {
    for (const SensorAlarm& alarm : sensors_) {
        if (alarm.HasUnacknowledged()) return true;
    }
    return false;
}

}  // namespace zek::alarm

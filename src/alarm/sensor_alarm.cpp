#include "alarm/sensor_alarm.h"

#include <chrono>
#include <cmath>

namespace zek::alarm {
namespace {

// Thresholds are computed from limits typed in decimals (8.3 - 0.3), and a value read from a
// cell ("8.0") must meet them exactly when it equals them in decimals. Rounding a computed
// threshold to a millionth of a degree gives the same double the reading of its decimals
// gives, as both are then the nearest double to the same decimal.
constexpr double kThresholdSteps = 1e6;  // per °C

double Threshold(double computed) {
    const double steps = computed * kThresholdSteps;
    // A limit so far out that the steps overflow is far beyond any millionth anyway.
    return std::isfinite(steps) ? std::round(steps) / kThresholdSteps : computed;
}

}  // namespace

void SensorAlarm::Emit(std::vector<AlarmEvent>& out, EventKind event, AlarmKind alarm,
                       std::optional<double> value, std::optional<double> limit) const {
    out.push_back(AlarmEvent{sensor_, event, alarm, value, limit, {}});
}

std::optional<double> SensorAlarm::LimitAlarmLimit() const {
    if (!limitAlarm_) return std::nullopt;
    return *limitAlarm_ == AlarmKind::Over ? limits_.high : limits_.low;
}

bool SensorAlarm::EndsLimitAlarm(double value, const SensorLimits& limits) const {
    if (limitAlarm_ == AlarmKind::Over) {
        return !limits.high || value <= Threshold(*limits.high - limits.hysteresis);
    }
    return !limits.low || value >= Threshold(*limits.low + limits.hysteresis);
}

void SensorAlarm::EndLimitAlarm(std::vector<AlarmEvent>& out, std::optional<double> value,
                                std::optional<double> limit) {
    Emit(out, EventKind::Ended, *limitAlarm_, value, limit);
    limitAlarm_.reset();
    limitAlarmAcknowledged_ = false;
}

void SensorAlarm::SetLimits(const SensorLimits& limits, std::vector<AlarmEvent>& out) {
    if (limitAlarm_ && (!latest_ || EndsLimitAlarm(*latest_, limits))) {
        EndLimitAlarm(out, latest_, LimitAlarmLimit());
    }
    if (noData_ && !limits.WatchesAnything()) {
        Emit(out, EventKind::Ended, AlarmKind::NoData, std::nullopt, std::nullopt);
        noData_ = false;
        noDataAcknowledged_ = false;
    }
    limits_ = limits;
    run_.reset();
}

void SensorAlarm::OnNumber(double value, AlarmTime now, std::vector<AlarmEvent>& out) {
    latest_ = value;
    if (noData_) {
        Emit(out, EventKind::Ended, AlarmKind::NoData, value, std::nullopt);
        noData_ = false;
        noDataAcknowledged_ = false;
    }
    if (limitAlarm_ && EndsLimitAlarm(value, limits_)) {
        EndLimitAlarm(out, value, LimitAlarmLimit());
    }
    if (!limitAlarm_) CountTowardsAlarm(value, now, out);
}

void SensorAlarm::CountTowardsAlarm(double value, AlarmTime now, std::vector<AlarmEvent>& out) {
    const std::optional<AlarmKind> past = PastLimit(limits_, value);
    if (!past) {
        run_.reset();
        return;
    }
    if (!run_ || run_->kind != *past) run_ = Run{*past, now};
    if (now - run_->since >= std::chrono::duration<double>(limits_.delaySeconds)) {
        limitAlarm_ = *past;
        run_.reset();
        Emit(out, EventKind::Started, *past, value, LimitAlarmLimit());
    }
}

void SensorAlarm::OnNoNumber(std::vector<AlarmEvent>& out) {
    run_.reset();
    if (noData_ || !limits_.WatchesAnything()) return;
    noData_ = true;
    Emit(out, EventKind::Started, AlarmKind::NoData, std::nullopt, std::nullopt);
}

void SensorAlarm::Acknowledge(std::vector<AlarmEvent>& out) {
    if (limitAlarm_) {
        Emit(out, EventKind::Acknowledged, *limitAlarm_, std::nullopt, LimitAlarmLimit());
        limitAlarmAcknowledged_ = true;
    }
    if (noData_) {
        Emit(out, EventKind::Acknowledged, AlarmKind::NoData, std::nullopt, std::nullopt);
        noDataAcknowledged_ = true;
    }
}

void SensorAlarm::Reset() {
    const SensorLimits limits = limits_;
    *this = SensorAlarm(sensor_);
    limits_ = limits;
}

}  // namespace zek::alarm

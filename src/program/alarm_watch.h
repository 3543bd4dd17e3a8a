#pragma once
// The alarms as the program drives them: the live records and the passing of time go to the
// core's AlarmMonitor, and what it says reaches the user (the status line). A loaded file is
// never fed: its records are history, not something to be warned about now.

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "alarm/alarm_monitor.h"
#include "measure/measurement_table.h"

namespace zek::program {

inline constexpr std::chrono::seconds kSoundRepeat{10};

class AlarmWatch {
public:
    // After the record parser stored `records` rows at a tick: the latest of them, in order.
    void RecordsStored(const measure::MeasurementTable& table, std::size_t records);
    // At every receive tick.
    void TimePassed();
    void LinkUp();
    void LinkDown();
    // A load: the alarms on go without an event.
    void Stop();
    // The user has seen the alarms (a click on the status line, Ctrl+Shift+A).
    void Acknowledge();

    // Limits the dialog or the settings file checked; a sensor's limits the core still refuses
    // leave it as it was.
    void ApplyLimits(const std::array<alarm::SensorLimits, measure::kSensorCount>& limits);

    const alarm::AlarmMonitor& Monitor() const { return monitor_; }
    std::array<alarm::SensorLimits, measure::kSensorCount> Limits() const;

private:
    void Handle(const std::vector<alarm::AlarmEvent>& events);
    void ShowStatus();
    // The toolkit's bell at once for an alarm nobody has seen, then every kSoundRepeat until
    // it is acknowledged; [alarms] sound=0 keeps it quiet.
    void SoundIfDue(alarm::AlarmTime now);

    alarm::AlarmMonitor monitor_;
    std::optional<alarm::AlarmTime> lastSound_;
};

}  // namespace zek::program

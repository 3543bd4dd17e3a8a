#pragma once
// The alarms as the program drives them: the live records and the passing of time go to the
// core's AlarmMonitor, and what it says reaches the user (the status line, the sound, a desktop
// notification per start and end). A loaded file is never fed: its records are history, not
// something to be warned about now.

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include "alarm/alarm_monitor.h"
#include "alarm/alarm_sound_schedule.h"
#include "measure/measurement_table.h"
#include "program/desktop_notifier.h"
#include "sound/alarm_sound.h"

namespace zek::program {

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
    // The window closes: the sound's thread ends while the toolkit is still there.
    void Close();

    // Limits the dialog or the settings file checked; a sensor's limits the core still refuses
    // leave it as it was.
    void ApplyLimits(const std::array<alarm::SensorLimits, measure::kSensorCount>& limits);

    const alarm::AlarmMonitor& Monitor() const { return monitor_; }
    std::array<alarm::SensorLimits, measure::kSensorCount> Limits() const;

private:
    void Handle(const std::vector<alarm::AlarmEvent>& events);
    void ShowStatus();
    // The alarm sound as AlarmSoundSchedule says; [alarms] sound=0 keeps it quiet.
    void SoundIfDue(alarm::AlarmTime now);

    alarm::AlarmMonitor monitor_;
    alarm::AlarmSoundSchedule soundSchedule_;
    // Made at the first sound.
    std::unique_ptr<sound::AlarmSound> sound_;
    DesktopNotifier notifier_;
};

}  // namespace zek::program

#include "program/alarm_watch.h"

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "alarm/alarm_status.h"
#include "alarm/events_file.h"
#include "program/program_state.h"

namespace zek::program {

void AlarmWatch::RecordsStored(const measure::MeasurementTable& table, std::size_t records) {
    Handle(monitor_.OnRecords(table, records, alarm::AlarmClock::now()));
}

void AlarmWatch::TimePassed() {
    const alarm::AlarmTime now = alarm::AlarmClock::now();
    Handle(monitor_.OnTime(now));
    SoundIfDue(now);
}

void AlarmWatch::SoundIfDue(alarm::AlarmTime now) {
    const bool waiting =
        state().settings.settings.alarmSound && monitor_.NeedsAcknowledgement();
    if (!soundSchedule_.SoundNow(waiting, now)) return;
    if (!sound_) {
        // Called on the player's thread: the bell rings on the GUI thread.
        sound_ = std::make_unique<sound::AlarmSound>([] {
            if (wxTheApp) wxTheApp->CallAfter([] { wxBell(); });
        });
    }
    sound_->Play();
}

void AlarmWatch::Close() { sound_.reset(); }

void AlarmWatch::LinkUp() { monitor_.OnLinkUp(alarm::AlarmClock::now()); }

void AlarmWatch::LinkDown() { monitor_.OnLinkDown(); }

void AlarmWatch::Stop() {
    monitor_.Stop();
    ShowStatus();
}

void AlarmWatch::Acknowledge() { Handle(monitor_.Acknowledge()); }

void AlarmWatch::ApplyLimits(
    const std::array<alarm::SensorLimits, measure::kSensorCount>& limits) {
    std::vector<alarm::AlarmEvent> events;
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        // Limits set again as they were must not restart a delay already counting.
        if (limits[sensor] == monitor_.Limits(sensor)) continue;
        const alarm::LimitsChange change = monitor_.SetLimits(sensor, limits[sensor]);
        events.insert(events.end(), change.events.begin(), change.events.end());
    }
    Handle(events);
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        const alarm::SensorLimits& taken = monitor_.Limits(sensor);
        state().chart.limits[sensor] = {taken.low, taken.high};
    }
    // The cells' colours and the chart's limit lines follow the limits.
    if (state().measurementGrid) state().measurementGrid->ForceRefresh();
    if (state().chartPanel) state().chartPanel->Refresh();
}

std::array<alarm::SensorLimits, measure::kSensorCount> AlarmWatch::Limits() const {
    std::array<alarm::SensorLimits, measure::kSensorCount> limits;
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        limits[sensor] = monitor_.Limits(sensor);
    }
    return limits;
}

void AlarmWatch::Handle(const std::vector<alarm::AlarmEvent>& events) {
    if (events.empty()) return;
    for (const alarm::AlarmEvent& event : events) {
        if (const auto notice = alarm::AlarmNoticeOf(event, state().sensorNames)) {
            notifier_.Notify(*notice, event.event == alarm::EventKind::Started);
        }
    }
    state().journal.RecordEvents(alarm::EventsFileStart(),
                                 alarm::EventLinesNow(events, state().sensorNames));
    ShowStatus();
    // A new alarm sounds at once, not at the next tick.
    SoundIfDue(alarm::AlarmClock::now());
}

void AlarmWatch::ShowStatus() {
    // Whatever changed the alarms on also changes what the broker is told.
    state().publisher.AlarmsChanged(monitor_.ActiveAlarms());
    wxStaticText* line = state().alarmStatusCtrl;
    if (!line) return;
    const wxString text =
        wxString::FromUTF8(alarm::AlarmStatusText(monitor_.ActiveAlarms(), state().sensorNames));
    // The label is what the accessibility toolkit reads out, so a screen reader hears it too;
    // set as text, an '&' in a sensor's name stays an '&'.
    if (line->GetLabelText() != text) line->SetLabelText(text);
}

}  // namespace zek::program

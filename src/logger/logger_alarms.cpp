/*
 * Turns the alarm monitor's events into log lines, events file lines and per-sensor state changes.
 * New limits, new records and the passing of time each go to the monitor, and the events it
 * returns leave through Report. PortOpened only tells the monitor the time and reports nothing.
 */
#include "logger/logger_alarms.h"

#include <optional>
#include <string_view>
#include <utility>

#include "alarm/decimal_text.h"
#include "alarm/events_file.h"
#include "alarm/sensor_limits.h"

namespace zek::logger {
namespace {

constexpr char kLogDecimalMark = '.';

std::string Degrees(double value) { return alarm::DecimalText(value, kLogDecimalMark) + " °C"; }

std::string SensorWithName(std::size_t sensor, const measure::SensorNames& names) {
    return measure::WithName(measure::SensorTag(sensor), " ", names[sensor]);
}

// "alarm T3 Piec: powyżej, 9.4 °C, granica 8.0 °C, rekord N:00011"; an end names the alarm
// it ends: "alarm T3 Piec: koniec alarmu (powyżej), 7.5 °C, granica 8.0 °C".
std::string LogLineOf(const alarm::AlarmEvent& event, const measure::SensorNames& names) {
    std::string line = "alarm " + SensorWithName(event.sensor, names) + ": ";
    line += alarm::EventWord(event);
    if (event.event != alarm::EventKind::Started) {
        line += " (" + std::string(alarm::AlarmWord(event.alarm)) + ")";
    }
    // Value, limit and record number may each be missing, and a missing one takes its label and
    // comma with it.
    if (event.value) line += ", " + Degrees(*event.value);
    if (event.limit) line += ", granica " + Degrees(*event.limit);
    if (!event.recordNumberCell.empty()) line += ", rekord " + event.recordNumberCell;
    return line;
}

// Hysteresis and delay end every text, so a limit before them can carry its own trailing comma;
// without limits the text starts at "histereza".
std::string LimitsText(const alarm::SensorLimits& limits) {
    std::string text;
    if (limits.low) text += "dolna granica " + Degrees(*limits.low) + ", ";
    if (limits.high) text += "górna granica " + Degrees(*limits.high) + ", ";
    return text + "histereza " + Degrees(limits.hysteresis) + ", opóźnienie " +
           alarm::DecimalText(limits.delaySeconds, kLogDecimalMark) + " s";
}

}  // namespace

// The recorder is held by reference and must outlive this object.
LoggerAlarms::LoggerAlarms(measure::SessionRecorder& recorder, LogLine log,
                           StateChange stateChange)
    : recorder_(recorder),
      log_(std::move(log)),
      stateChange_(std::move(stateChange)),
      eventsFileStart_(alarm::EventsFileStart()) {}

void LoggerAlarms::Configure(const settings::Settings& settings) {
    // Set before the limits, because SetLimits may return events and Report writes them with these
    // names.
    names_ = settings.names;
    for (std::size_t sensor = 0; sensor < settings.limits.size(); ++sensor) {
        const alarm::SensorLimits& limits = settings.limits[sensor];
        // The settings reader takes only limits that go together: the monitor takes them too.
        Report(monitor_.SetLimits(sensor, limits).events);
        // A sensor that watches nothing still had its limits handed to the monitor above; just the
        // log line is left out.
        if (limits.WatchesAnything()) {
            log_("progi alarmu " + SensorWithName(sensor, names_) + ": " + LimitsText(limits));
        }
    }
}

void LoggerAlarms::RecordsStored(const measure::MeasurementTable& table, std::size_t records,
                                 alarm::AlarmTime now) {
    Report(monitor_.OnRecords(table, records, now));
}

void LoggerAlarms::Tick(alarm::AlarmTime now) { Report(monitor_.OnTime(now)); }

void LoggerAlarms::PortOpened(alarm::AlarmTime now) { monitor_.OnLinkUp(now); }

void LoggerAlarms::Report(const std::vector<alarm::AlarmEvent>& events) {
    // Tick comes here on every pass of the main loop, so a pass without events must not touch the
    // log or the events file.
    if (events.empty()) return;
    for (const alarm::AlarmEvent& event : events) log_(LogLineOf(event, names_));
    recorder_.RecordEvents(eventsFileStart_, alarm::EventLinesNow(events, names_));
    // Read once after the whole batch: the states follow what the monitor holds now, not each
    // event in turn.
    states_.Update(monitor_.ActiveAlarms(), stateChange_);
}

}  // namespace zek::logger

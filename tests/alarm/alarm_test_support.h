#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "alarm/alarm_event.h"
#include "alarm/alarm_time.h"
#include "alarm/decimal_text.h"
#include "alarm/events_file.h"

namespace zek::alarm::test {

// A time `seconds` after an arbitrary start of the alarms' clock.
inline AlarmTime At(double seconds) {
    return AlarmTime{} +
           std::chrono::duration_cast<AlarmClock::duration>(std::chrono::duration<double>(seconds));
}

// An event in one short line, to compare whole sequences at a glance:
// "powyżej 9.4 /8.0", "koniec powyżej 7.5 /8.0", "brak danych", "potwierdzony /8.0",
// with "T3 " in front when `withSensor`.
inline std::string Describe(const AlarmEvent& event, bool withSensor = false) {
    std::string text = withSensor ? "T" + std::to_string(event.sensor + 1) + " " : "";
    text += EventWord(event);
    if (event.event != EventKind::Started) {
        AlarmEvent started = event;
        started.event = EventKind::Started;
        text += " (" + std::string(EventWord(started)) + ")";
    }
    if (event.value) text += " " + DecimalText(*event.value, '.');
    if (event.limit) text += " /" + DecimalText(*event.limit, '.');
    return text;
}

inline std::vector<std::string> Describe(const std::vector<AlarmEvent>& events,
                                         bool withSensor = false) {
    std::vector<std::string> lines;
    for (const AlarmEvent& event : events) lines.push_back(Describe(event, withSensor));
    return lines;
}

}  // namespace zek::alarm::test

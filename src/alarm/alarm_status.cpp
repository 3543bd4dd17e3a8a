/*
 * Turns alarms into text for the user: one line joining all the alarms on, and a notice for a
 * single start or end. Both name the sensor and write a passed limit through the same helpers, so
 * the two read alike. Numbers get a decimal point here, whereas the events file uses a comma.
 */
#include "alarm/alarm_status.h"

#include "alarm/decimal_text.h"
#include "alarm/events_file.h"

namespace zek::alarm {
namespace {

constexpr std::string_view kStatusPrefix = "ALARM: ";
constexpr std::string_view kEndPrefix = "Koniec alarmu: ";
constexpr std::string_view kNowValue = ", teraz ";
constexpr std::string_view kAlarmSeparator = "; ";
constexpr std::string_view kDegrees = " °C";
constexpr char kStatusDecimalMark = '.';

void AppendDegrees(std::string& text, double value) {
    text += DecimalText(value, kStatusDecimalMark);
    text += kDegrees;
}

// Gives "9.4 °C > 8.0" for an over alarm and the same with "<" for an under alarm; the unit
// follows the value only.
void AppendPastLimit(std::string& text, AlarmKind alarm, const std::optional<double>& value,
                     const std::optional<double>& limit) {
    if (value) AppendDegrees(text, *value);
    text += alarm == AlarmKind::Over ? " > " : " < ";
    if (limit) text += DecimalText(*limit, kStatusDecimalMark);
}

// "T3 Piec", or "T3" for a sensor without a name.
void AppendSensor(std::string& text, std::size_t sensor, const measure::SensorNames& names) {
    text += measure::WithName(measure::SensorTag(sensor), " ", names[sensor]);
}

}  // namespace

std::string AlarmStatusText(const std::vector<ActiveAlarm>& active,
                            const measure::SensorNames& names) {
    std::string text;
    for (const ActiveAlarm& alarm : active) {
        // An empty text marks the first alarm, so the prefix comes once and separators only
        // between alarms.
        text += text.empty() ? kStatusPrefix : kAlarmSeparator;
        AppendSensor(text, alarm.sensor, names);
        text += ' ';
        if (alarm.alarm == AlarmKind::NoData) {
            text += kNoDataText;
        } else {
            AppendPastLimit(text, alarm.alarm, alarm.value, alarm.limit);
        }
    }
    return text;
}

std::optional<AlarmNotice> AlarmNoticeOf(const AlarmEvent& event,
                                         const measure::SensorNames& names) {
    if (event.event == EventKind::Acknowledged) return std::nullopt;
    const bool started = event.event == EventKind::Started;
    AlarmNotice notice;
    notice.summary = started ? kStatusPrefix : kEndPrefix;
    AppendSensor(notice.summary, event.sensor, names);
    notice.body = AlarmWord(event.alarm);
    if (started && event.alarm != AlarmKind::NoData) {
        notice.body += ": ";
        AppendPastLimit(notice.body, event.alarm, event.value, event.limit);
    } else if (!started && event.value) {
        // No data ended by a number gives "brak danych, teraz 7.5 °C"; ended by removing the
        // sensor's limits it has no value, and the word stands alone.
        notice.body += kNowValue;
        AppendDegrees(notice.body, *event.value);
    }
    return notice;
}

}  // namespace zek::alarm

#include "alarm/alarm_status.h"

#include "alarm/decimal_text.h"

namespace zek::alarm {
namespace {

constexpr std::string_view kStatusPrefix = "ALARM: ";
constexpr std::string_view kAlarmSeparator = "; ";
constexpr std::string_view kDegrees = " °C";
constexpr char kStatusDecimalMark = '.';

void AppendPastLimit(std::string& text, const ActiveAlarm& alarm) {
    if (alarm.value) {
        text += DecimalText(*alarm.value, kStatusDecimalMark);
        text += kDegrees;
    }
    text += alarm.alarm == AlarmKind::Over ? " > " : " < ";
    if (alarm.limit) text += DecimalText(*alarm.limit, kStatusDecimalMark);
}

}  // namespace

std::string AlarmStatusText(const std::vector<ActiveAlarm>& active, const SensorNames& names) {
    std::string text;
    for (const ActiveAlarm& alarm : active) {
        text += text.empty() ? kStatusPrefix : kAlarmSeparator;
        text += SensorLabel(alarm.sensor);
        if (!names[alarm.sensor].empty()) {
            text += ' ';
            text += names[alarm.sensor];
        }
        text += ' ';
        if (alarm.alarm == AlarmKind::NoData) {
            text += kNoDataText;
        } else {
            AppendPastLimit(text, alarm);
        }
    }
    return text;
}

}  // namespace zek::alarm

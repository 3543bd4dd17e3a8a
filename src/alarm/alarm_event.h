#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zek::alarm {

// The alarms a sensor can have; a limit alarm (over or under) and a no-data alarm may be on
// together.
enum class AlarmKind { Over, Under, NoData };

// What happened to an alarm.
enum class EventKind { Started, Ended, Acknowledged };

struct AlarmEvent {
    std::size_t sensor = 0;  // 0 for T1 .. 7 for T8
    EventKind event = EventKind::Started;
    AlarmKind alarm = AlarmKind::Over;
    // The value that started or ended the alarm; none for a start of no data and for an
    // acknowledgement.
    std::optional<double> value;
    // The limit of an over or under alarm; none for no data.
    std::optional<double> limit;
    // The "N:" cell of the record behind the event, as received; empty when no record is
    // behind it (a silence, an acknowledgement, a change of limits).
    std::string recordNumberCell;
};

// The user's name of the no-data alarm, in the status line and in the events file.
inline constexpr std::string_view kNoDataText = "brak danych";

}  // namespace zek::alarm

#pragma once
// The events file: what the alarms did during a session, beside its journal, in the
// spreadsheet dialect of the CSV export. Made when the session's first event comes.

#include <ctime>
#include <string>
#include <string_view>

#include <vector>

#include "alarm/alarm_event.h"
#include "measure/sensor_names.h"

namespace zek::alarm {

// "sesja-YYYY-MM-DD_HH-MM-SS.zdarzenia.csv" beside "sesja-YYYY-MM-DD_HH-MM-SS.txt".
std::string EventsFilePath(const std::string& journalPath);

// The file's start: the byte-order mark and the header line
// "czas;numer;czujnik;nazwa;zdarzenie;wartość [°C];granica [°C]".
std::string EventsFileStart();

// The alarm's word: "powyżej", "poniżej" or "brak danych".
std::string_view AlarmWord(AlarmKind alarm);
// The event's word: the alarm's word for a start, else "koniec alarmu" or "potwierdzony".
std::string_view EventWord(const AlarmEvent& event);

// One line, CR LF included: the local time `YYYY-MM-DD HH:MM:SS` the event came at, the
// record's number, "T3", the sensor's name (as text, never a formula), the event's word, the
// value and the limit with a decimal comma.
std::string EventLine(const AlarmEvent& event, const std::tm& localTime,
                      std::string_view sensorName);
// The lines of `events`, all stamped with the computer's local time now.
std::string EventLinesNow(const std::vector<AlarmEvent>& events,
                          const measure::SensorNames& names);

}  // namespace zek::alarm

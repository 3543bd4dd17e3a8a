/*
 * Builds the text of the events file: its path, its header and one line per event. Nothing is
 * written to disk here; the functions return strings. EventLinesNow stamps a batch of events with
 * the time and passes each to EventLine, which must put its cells in the order of the header's
 * titles.
 */
#include "alarm/events_file.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "alarm/decimal_text.h"
#include "measure/csv_export.h"
#include "measure/journal_file.h"
#include "measure/record_labels.h"

namespace zek::alarm {
namespace {

// The order here is the column order of EventLine; a column added or moved must change in both,
// and kFirstTemperatureTitle with it if the temperatures shift.
constexpr std::string_view kTitles[] = {"czas",      "numer",   "czujnik", "nazwa",
                                        "zdarzenie", "wartość", "granica"};
// The record number's column in the table.
constexpr std::size_t kNumberColumn = 0;
// The last two columns hold temperatures.
constexpr std::size_t kFirstTemperatureTitle = 5;

void AppendTemperature(std::string& line, const std::optional<double>& value) {
    if (value) line += DecimalText(*value, measure::kCsvDecimalComma);
}

}  // namespace

std::string EventsFilePath(const std::string& journalPath) {
    return measure::SessionCompanionPath(journalPath, measure::kEventsFileEnding);
}

std::string EventsFileStart() {
    std::string start(measure::kCsvByteOrderMark);
    for (std::size_t column = 0; column < std::size(kTitles); ++column) {
        if (column > 0) start += measure::kCsvFieldSeparator;
        start += kTitles[column];
        // Columns 5 and 6 get the unit in their titles, so the cells below can hold bare numbers.
        if (column >= kFirstTemperatureTitle) start += measure::kCsvTemperatureUnitTitle;
    }
    start += measure::kCsvLineEnd;
    return start;
}

std::string_view AlarmWord(AlarmKind alarm) {
    switch (alarm) {
        case AlarmKind::Over:
            return "powyżej";
        case AlarmKind::Under:
            return "poniżej";
        case AlarmKind::NoData:
            break;
    }
    // Reached for no data, whose word is shared with the status line.
    return kNoDataText;
}

std::string_view EventWord(const AlarmEvent& event) {
    switch (event.event) {
        case EventKind::Ended:
            return "koniec alarmu";
        case EventKind::Acknowledged:
            return "potwierdzony";
        case EventKind::Started:
            break;
    }
    return AlarmWord(event.alarm);
}

std::string EventLine(const AlarmEvent& event, const std::tm& localTime,
                      std::string_view sensorName) {
    constexpr std::size_t kTimeBytes = sizeof "YYYY-MM-DD HH:MM:SS";
    // sizeof counts the closing zero, so 20 bytes hold the usual form; the 16 more leave room for
    // fields wider than their padding, and snprintf cuts off anything beyond.
    char time[kTimeBytes + 16];
    // std::tm counts years from 1900 and months from 0, hence the additions.
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec);
    std::string line(time);
    line += measure::kCsvFieldSeparator;
    line += measure::CsvField(kNumberColumn, event.recordNumberCell);
    line += measure::kCsvFieldSeparator;
    line += measure::SensorTag(event.sensor);
    line += measure::kCsvFieldSeparator;
    // A sensor without a name leaves its cell empty, but the separator after it is still written.
    if (!sensorName.empty()) {
        measure::AppendCsvText(line, sensorName, measure::CsvTextBytes::Utf8);
    }
    line += measure::kCsvFieldSeparator;
    line += EventWord(event);
    line += measure::kCsvFieldSeparator;
    // A missing value or limit adds nothing between the separators, so every line keeps seven
    // columns: an acknowledged no-data alarm ends in "potwierdzony;;" before the line end.
    AppendTemperature(line, event.value);
    line += measure::kCsvFieldSeparator;
    AppendTemperature(line, event.limit);
    line += measure::kCsvLineEnd;
    return line;
}

std::string EventLinesNow(const std::vector<AlarmEvent>& events,
                          const measure::SensorNames& names) {
    // Read once for the whole batch, so events of one step can't straddle a second and get
    // different times.
    const std::time_t now = std::time(nullptr);
    std::tm localTime{};
    ::localtime_r(&now, &localTime);
    std::string lines;
    for (const AlarmEvent& event : events) {
        lines += EventLine(event, localTime, names[event.sensor]);
    }
    return lines;
}

}  // namespace zek::alarm

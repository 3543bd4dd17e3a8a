#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "measure/measurement_table.h"
#include "measure/sensor_names.h"

namespace zek::measure {

// The spreadsheet dialect, shared by every file the program writes for a spreadsheet with
// Polish settings.
inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";
inline constexpr char kCsvFieldSeparator = ';';
inline constexpr std::string_view kCsvLineEnd = "\r\n";
inline constexpr char kCsvDecimalComma = ',';
inline constexpr std::string_view kCsvTemperatureUnitTitle = " [°C]";

// Where a text's bytes 0x80 to 0xFF come from: the thermometer's code page (ISO 8859-1) or
// text of our own, which is UTF-8 already.
enum class CsvTextBytes { DeviceCodePage, Utf8 };

// Adds `text` as a quoted text field: a '"' is doubled, and a text that begins with a
// character a spreadsheet would take for the start of a formula gets an apostrophe in front.
void AppendCsvText(std::string& out, std::string_view text, CsvTextBytes bytes);

// The table for a spreadsheet with Polish settings: UTF-8 with a byte-order
// mark, fields apart by ';', each line ended by CR LF. A header line of the
// column titles (temperatures with their unit) comes first, then one line per
// filled row, rows 0 to `rowCount` - 1. A named sensor's column is titled by its
// name ("Piec [°C]", a quoted text field).
std::string SerializeTableAsCsv(const MeasurementTable& table, const SensorNames& names);
std::string SerializeTableAsCsv(const MeasurementTable& table);

// One cell as a field of the spreadsheet file; `column` is its table column.
//
// A cell reads as its column expects when, white space around it aside, it is
// at most kMaxFieldBytes long (no thermometer field is longer), begins with
// its column's label and the rest, white space around it aside, is:
//   "N:"          digits: written as the integer ("N:00011" gives 11);
//   "Time:"       hh:mm:ss with minutes and seconds below 60: written as is;
//   "T1=".."T8="  an optional sign, apart from its digits by white space or
//                 not, digits with an optional "." and more digits, and an
//                 optional unit "'C" or the degree byte 0xB0 followed by "C":
//                 written with a decimal comma, the digits exactly as sent,
//                 a "-" kept and a "+" dropped ("T3=- 1.7'C" gives -1,7);
//                 a row of dashes or nothing in place of the number (a sensor
//                 without a reading) gives an empty field.
// A number with more significant digits than a spreadsheet keeps exactly
// (15) does not read as one. An empty cell gives an empty field.
//
// Any other cell is written whole as quoted text: its bytes 0x80 to 0xFF
// become the characters of the same number (0xB0 is "°"), a '"' is doubled,
// and a text that begins with a character a spreadsheet would take for the
// start of a formula gets an apostrophe in front.
std::string CsvField(std::size_t column, std::string_view cell);

// A temperature cell read by the rule of CsvField, for whoever must take from a cell the same
// number the spreadsheet gets: a number (its sign and digits as written), no reading, or
// anything else (a cell of another column among them).
struct TemperatureCell {
    enum class Kind { Other, NoReading, Number };
    Kind kind = Kind::Other;
    // Of a Number:
    bool negative = false;
    std::string_view whole;     // the digits before the point
    std::string_view fraction;  // the digits after it; empty without a point

    // The digits with the point between them, as they stand in the cell.
    std::string_view Digits() const;
    // The number, "+ 0.0" and "- 0.0" as 0 among them; nothing unless a Number.
    std::optional<double> Value() const;
};
TemperatureCell ReadTemperatureCell(std::size_t column, std::string_view cell);

}  // namespace zek::measure

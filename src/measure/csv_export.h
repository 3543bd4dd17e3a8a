#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "measure/measurement_table.h"
#include "measure/sensor_names.h"

namespace zek::measure {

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

}  // namespace zek::measure

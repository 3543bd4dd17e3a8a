#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zek::measure {

// The thermometer's sensors, T1 to T8.
inline constexpr std::size_t kSensorCount = 8;
// A record's fields: its number, its time, then one per sensor.
inline constexpr std::size_t kFirstSensorColumn = 2;
// One table column per field of a measurement record.
inline constexpr std::size_t kColumns = kFirstSensorColumn + kSensorCount;
// The "T8=" column; a record, and a row of a measurement file, ends with it.
inline constexpr std::size_t kLastColumn = kColumns - 1;

// The field labels in the order the thermometer sends them; a label's index
// is the table column of its field. Every cell text begins with its label,
// which is how the file reader and the chart find a cell's meaning.
inline constexpr std::array<std::string_view, kColumns> recordLabels = {
    "N:", "Time:", "T1=", "T2=", "T3=", "T4=", "T5=", "T6=", "T7=", "T8="};

// The column titles the user sees, in the same order.
inline constexpr std::array<std::string_view, kColumns> columnTitles = {
    "numer",    "czas",     "czujnik1", "czujnik2", "czujnik3",
    "czujnik4", "czujnik5", "czujnik6", "czujnik7", "czujnik8"};

}  // namespace zek::measure

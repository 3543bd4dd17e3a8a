#pragma once

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "measure/measurement_file.h"
#include "measure/measurement_table.h"

namespace zek::measure::test {

using Cells = std::array<std::string, kColumns>;

inline Cells RowCells(const MeasurementTable& table, std::size_t row) {
    Cells cells;
    for (std::size_t column = 0; column < kColumns; ++column)
        cells[column] = table.Cell(row, column);
    return cells;
}

// A row with the given cells, the rest empty.
inline Cells Partial(std::initializer_list<std::pair<std::size_t, std::string>> cells) {
    Cells row;
    for (const auto& [column, text] : cells) row[column] = text;
    return row;
}

// The cells of the thermometer's record number `number`, as the table should hold them.
inline Cells DeviceCells(unsigned number) {
    char text[64];
    Cells cells;
    std::snprintf(text, sizeof text, "N:%05u", number);
    cells[0] = text;
    std::snprintf(text, sizeof text, "Time:%02u:%02u:%02u", number / 3600 % 24, number / 60 % 60,
                  number % 60);
    cells[1] = text;
    for (unsigned sensor = 0; sensor < 8; ++sensor) {
        std::snprintf(text, sizeof text, "T%u=+ %2u.%u'C", sensor + 1, 18 + (number + sensor) % 7,
                      (number * 3 + sensor) % 10);
        cells[2 + sensor] = text;
    }
    return cells;
}

// The record as the thermometer sends it: the fields apart by one space, then CR LF.
inline std::string DeviceRecord(unsigned number) {
    std::string record;
    for (const auto& cell : DeviceCells(number)) record += (record.empty() ? "" : " ") + cell;
    return record + "\r\n";
}

// The file bytes of the thermometer's records `first` to `last`, as a journal holds them.
inline std::string RecordRows(unsigned first, unsigned last) {
    std::string text;
    for (unsigned number = first; number <= last; ++number) {
        for (const std::string& cell : DeviceCells(number)) text += cell + kCellSeparator;
    }
    return text;
}

}  // namespace zek::measure::test

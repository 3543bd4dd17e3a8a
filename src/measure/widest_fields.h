#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zek::measure {

// The widest texts the thermometer sends for the field of table column `column`, as cell
// bytes: a view that shows these whole shows every cell of that column whole. The sensor
// columns carry the degree sign both as the apostrophe and as the byte 0xB0. Empty for a
// column outside the table.
std::vector<std::string> WidestFieldTexts(std::size_t column);

// The highest row number a view of the table ever shows (rows are numbered from 1).
std::string WidestRowNumber();

}  // namespace zek::measure

#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zek::measure {

// The temperature of a cell of table column `column`: for every cell exactly what
// ReadTemperatureCell(column, cell).Value() gives (nothing for a sensor without a reading and
// for anything that is not a number), only cheaper. A cell in the shape the thermometer sends,
// such as "T1=+ 21.5'C" or "T3=-----'C", is read in one pass; any other goes the general way.
// The alarms read every watched cell of every record, and the grid every coloured cell drawn.
std::optional<double> TemperatureValue(std::size_t column, std::string_view cell);

}  // namespace zek::measure

#pragma once
// A stored record's readings as numbers, for the publisher and the line protocol.

#include <cstddef>
#include <optional>
#include <vector>

#include "measure/measurement_table.h"

namespace zek::logger {

// Sensor k's number is element k - 1; a field without a number (a missing sensor) is empty.
std::vector<std::optional<double>> RecordValues(const measure::MeasurementTable& table,
                                                std::size_t row);

}  // namespace zek::logger

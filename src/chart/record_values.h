#pragma once
// A stored record's readings as numbers, as the chart reads them: for the publisher and
// the line protocol, so a value reads the same on the chart and on the broker.

#include <cstddef>
#include <optional>
#include <vector>

#include "measure/measurement_table.h"

namespace zek::chart {

// Sensor k's number is element k - 1; a field without a number (a missing sensor) is empty.
std::vector<std::optional<double>> RecordValues(const measure::MeasurementTable& table,
                                                std::size_t row);

// The readings of the latest `records` rows the table holds, oldest first.
std::vector<std::vector<std::optional<double>>> LatestRecordValues(
    const measure::MeasurementTable& table, std::size_t records);

}  // namespace zek::chart

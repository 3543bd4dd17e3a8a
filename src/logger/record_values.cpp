#include "logger/record_values.h"

#include "chart/cell_value.h"
#include "measure/record_labels.h"

namespace zek::logger {

std::vector<std::optional<double>> RecordValues(const measure::MeasurementTable& table,
                                                std::size_t row) {
    std::vector<std::optional<double>> values;
    values.reserve(measure::kSensorCount);
    for (std::size_t column = measure::kFirstSensorColumn; column < measure::kColumns; ++column) {
        // The chart's own reading, so a value reads the same on the chart and on the broker.
        values.push_back(chart::ReadCellValue(table.Cell(row, column), measure::recordLabels[column]));
    }
    return values;
}

}  // namespace zek::logger

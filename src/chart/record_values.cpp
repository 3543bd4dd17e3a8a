/*
 * Turns the sensor cells of stored rows into optional numbers: RecordValues reads one row, and
 * LatestRecordValues calls it for each row from the start the table gives to its last one.
 */
#include "chart/record_values.h"

#include "chart/cell_value.h"
#include "measure/record_labels.h"

namespace zek::chart {

std::vector<std::optional<double>> RecordValues(const measure::MeasurementTable& table,
                                                std::size_t row) {
    std::vector<std::optional<double>> values;
    values.reserve(measure::kSensorCount);
    for (std::size_t column = measure::kFirstSensorColumn; column < measure::kColumns; ++column) {
        // A cell without a number still takes its place, so the sensors after it keep their index.
        values.push_back(ReadCellValue(table.Cell(row, column), measure::recordLabels[column]));
    }
    return values;
}

std::vector<std::vector<std::optional<double>>> LatestRecordValues(
    const measure::MeasurementTable& table, std::size_t records) {
    std::vector<std::vector<std::optional<double>>> latest;
    for (std::size_t row = table.LatestRowsStart(records); row < table.RowCount(); ++row) {
        latest.push_back(RecordValues(table, row));
    }
    return latest;
}

}  // namespace zek::chart

#include "measure/widest_fields.h"

#include "measure/measurement_table.h"
#include "measure/record_labels.h"

namespace zek::measure {
namespace {

// The largest record number, the longest time the thermometer counts, and a reading of
// the sensors' top temperature with each degree sign, beside the dashes of a sensor
// without a number.
constexpr const char* kWidestNumber = "65534";
constexpr const char* kWidestTime = "99:59:59";
// "\xB0" "C": a hex escape would swallow the C.
constexpr const char* kWidestReadings[] = {"+ 125.0'C", "+ 125.0\xB0" "C", "-----"};

}  // namespace

std::vector<std::string> WidestFieldTexts(std::size_t column) {
    if (column >= kColumns) return {};
    const std::string label(recordLabels[column]);
    if (column == 0) return {label + kWidestNumber};
    if (column == 1) return {label + kWidestTime};
    std::vector<std::string> texts;
    for (const char* reading : kWidestReadings) texts.push_back(label + reading);
    return texts;
}

// A full table after a load keeps one empty row after its last filled one.
std::string WidestRowNumber() { return std::to_string(MeasurementTable::kMaxRows + 1); }

}  // namespace zek::measure

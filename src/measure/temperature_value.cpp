#include "measure/temperature_value.h"

#include <cstdint>

#include "measure/csv_export.h"
#include "measure/exact_decimal.h"
#include "measure/record_labels.h"
#include "measure/record_parser.h"

namespace zek::measure {
namespace {

// "T1=" to "T8=".
constexpr std::size_t kSensorLabelBytes = 3;
// The unit the thermometer writes after every temperature.
constexpr char kSentUnit[] = {'\'', 'C'};
constexpr std::size_t kSentUnitBytes = sizeof kSentUnit;

constexpr bool SensorLabelsAreOfBytes(std::size_t bytes) {
    for (std::size_t column = kFirstSensorColumn; column < kColumns; ++column) {
        if (recordLabels[column].size() != bytes) return false;
    }
    return true;
}
static_assert(SensorLabelsAreOfBytes(kSensorLabelBytes));
// What stands between label and unit holds fewer digits than a spreadsheet keeps, so a cell of
// the sent shape is never a number too long to read, and its digits fit a double exactly.
static_assert(kMaxFieldBytes - kSensorLabelBytes - kSentUnitBytes <= kSpreadsheetDigits);
static_assert(kMaxFieldBytes - kSensorLabelBytes - kSentUnitBytes <= kMaxExactFractionDigits);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds the run of digits at `at` to `mantissa`, moves `at` past it and tells its length.
std::size_t TakeDigits(const char*& at, const char* end, std::uint64_t& mantissa) {
    const char* const first = at;
    for (; at < end && IsDigit(*at); ++at) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*at - '0');
    }
    return static_cast<std::size_t>(at - first);
}

// A cell read in the sent shape; `value` is that of a Number.
struct SentReading {
    enum class Shape { Number, NoReading, Other };
    Shape shape = Shape::Other;
    double value = 0;
};

// Reads a cell whose bytes are, with no white space around them, its label, then a row of
// dashes or an optional sign, spaces, digits and an optional point with more digits, then
// "'C". Every such cell reads here as the general reader reads it; any other is Other and left
// to that reader. The result is returned whole: a value written through a pointer would cost
// the stack a guard on every call.
SentReading ReadSentShape(std::size_t column, std::string_view cell) {
    if (column < kFirstSensorColumn || column >= kColumns ||
        cell.size() <= kSensorLabelBytes + kSentUnitBytes || cell.size() > kMaxFieldBytes) {
        return {};
    }
    const char* const label = recordLabels[column].data();
    const char* at = cell.data();
    const char* const end = at + cell.size() - kSentUnitBytes;
    if (at[0] != label[0] || at[1] != label[1] || at[2] != label[2] || end[0] != kSentUnit[0] ||
        end[1] != kSentUnit[1]) {
        return {};
    }
    at += kSensorLabelBytes;
    const char* dash = at;
    while (dash < end && *dash == '-') ++dash;
    if (dash == end) return {SentReading::Shape::NoReading};
    const bool negative = *at == '-';
    if (negative || *at == '+') {
        ++at;
        while (at < end && *at == ' ') ++at;
    }
    std::uint64_t mantissa = 0;
    if (TakeDigits(at, end, mantissa) == 0) return {};
    std::size_t fractionDigits = 0;
    if (at < end && *at == '.') {
        ++at;
        fractionDigits = TakeDigits(at, end, mantissa);
        if (fractionDigits == 0) return {};
    }
    if (at != end) return {};
    return {SentReading::Shape::Number, ExactDecimal(mantissa, fractionDigits, negative)};
}

}  // namespace

std::optional<double> TemperatureValue(std::size_t column, std::string_view cell) {
    const SentReading sent = ReadSentShape(column, cell);
    switch (sent.shape) {
        case SentReading::Shape::Number:
            return sent.value;
        case SentReading::Shape::NoReading:
            return std::nullopt;
        case SentReading::Shape::Other:
            break;
    }
    return ReadTemperatureCell(column, cell).Value();
}

}  // namespace zek::measure

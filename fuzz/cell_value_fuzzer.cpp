// Cell texts of any shape are read as the temperature of each sensor label while the process
// runs under a locale whose decimal point is ',', as on a Polish desktop. Each reading must
// equal a plain restatement of the documented reading, with strtod in the "C" locale, and
// must stay the same when the calling thread switches to the "C" locale.
//
// The same text is also read as the cell of each sensor column the way the alarms read it: the
// quick reading must give exactly what the general reader gives, for every input.
//
// Input: the cell text, raw bytes.

#include <locale.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "chart/cell_value.h"
#include "chart/sensor_labels.h"
#include "fuzz_invariant.h"
#include "measure/csv_export.h"
#include "measure/record_labels.h"
#include "measure/temperature_value.h"

namespace {

constexpr std::string_view kCWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kDigits = "0123456789";

// Made here rather than taken from the chart, so the check does not lean on the code it checks.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The reading as documented, step by step, with no care for speed.
std::optional<double> DocumentedReading(std::string_view cellText, std::string_view label) {
    // The cell ends, for the chart, after its first kReadableCellBytes bytes.
    cellText = cellText.substr(0, zek::chart::kReadableCellBytes);
    const std::size_t labelAt = cellText.find(label);
    if (labelAt == std::string_view::npos) return std::nullopt;
    std::string value(cellText.substr(labelAt + label.size()));
    value.erase(0, value.find_first_not_of(kCWhiteSpace));
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
        // Whatever stands between the sign and the first digit goes.
        const char sign = value[0];
        const std::size_t firstDigit = value.find_first_of(kDigits, 1);
        value = firstDigit == std::string::npos ? std::string(1, sign)
                                                : sign + value.substr(firstDigit);
    }
    // strtod stops at a NUL byte as at any other character that ends the number.
    char* end = nullptr;
    const double number = strtod_l(value.c_str(), &end, CLocale());
    if (end == value.c_str()) return std::nullopt;
    return number == 0.0 ? 0.0 : number;
}

bool SameReading(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return !a && !b;
    if (std::isnan(*a) || std::isnan(*b)) return std::isnan(*a) && std::isnan(*b);
    return *a == *b && std::signbit(*a) == std::signbit(*b);
}

std::optional<double> ReadInCLocale(std::string_view cellText, std::string_view label) {
    const locale_t previous = uselocale(CLocale());
    const auto reading = zek::chart::ReadCellValue(cellText, label);
    uselocale(previous);
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    for (const char* name : {"pl_PL.UTF-8", "pl_PL.utf8", "pl_PL"}) {
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::string_view(std::localeconv()->decimal_point) == ",") {
            std::fprintf(stderr, "cell_value_fuzzer: process locale %s\n", name);
            return 0;
        }
    }
    std::setlocale(LC_ALL, "C");
    std::fprintf(stderr,
                 "cell_value_fuzzer: no pl_PL locale installed; reading under \"C\" only\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view cellText(reinterpret_cast<const char*>(data), size);
    for (const std::string_view label : zek::chart::sensorLabels) {
        const auto reading = zek::chart::ReadCellValue(cellText, label);
        ZEK_FUZZ_REQUIRE(SameReading(reading, DocumentedReading(cellText, label)));
        ZEK_FUZZ_REQUIRE(SameReading(reading, ReadInCLocale(cellText, label)));
    }
    for (std::size_t column = zek::measure::kFirstSensorColumn; column < zek::measure::kColumns;
         ++column) {
        ZEK_FUZZ_REQUIRE(SameReading(zek::measure::TemperatureValue(column, cellText),
                                     zek::measure::ReadTemperatureCell(column, cellText).Value()));
    }
    return 0;
}

#include "measure/temperature_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "case_name.h"
#include "measure/csv_export.h"

namespace zek::measure::test {
namespace {

// Equal values of the same sign: -0.0 and 0.0 differ here.
testing::AssertionResult SameReading(const std::optional<double>& quick,
                                     const std::optional<double>& expected) {
    const bool same = quick.has_value() == expected.has_value() &&
                      (!quick || (*quick == *expected &&
                                  std::signbit(*quick) == std::signbit(*expected)));
    if (same) return testing::AssertionSuccess();
    const auto show = [](const std::optional<double>& value) {
        return value ? std::to_string(*value) + (std::signbit(*value) ? " (sign set)" : "")
                     : std::string("nothing");
    };
    return testing::AssertionFailure() << "read " << show(quick) << ", expected " << show(expected);
}

struct CellCase {
    const char* name;
    std::size_t column;
    std::string cell;
    std::optional<double> value;
};

const CellCase kCellCases[] = {
    // What the thermometer sends.
    {"Positive", 2, "T1=+ 21.5'C", 21.5},
    {"Negative", 7, "T6=- 12.3'C", -12.3},
    {"Zero", 5, "T4=+ 0.0'C", 0.0},
    {"MinusZeroKeepsItsSign", 5, "T4=- 0.0'C", -0.0},
    {"LastSensor", 9, "T8=+ 99.9'C", 99.9},
    {"NoReading", 4, "T3=-----'C", std::nullopt},
    // Other spacing, sign and unit.
    {"NoSign", 2, "T1=21.5'C", 21.5},
    {"Integer", 2, "T1=21'C", 21.0},
    {"SignWithoutSpace", 2, "T1=-21.5'C", -21.5},
    {"ManySpacesAfterSign", 2, "T1=-    1.5'C", -1.5},
    {"TabAfterSign", 2, "T1=+\t21.5'C", 21.5},
    {"SpaceAfterLabel", 2, "T1= + 21.5'C", 21.5},
    {"SpaceBeforeUnit", 2, "T1=+ 21.5 'C", 21.5},
    {"WhiteSpaceAround", 2, " \tT1=+ 21.5'C\r\n", 21.5},
    {"DegreeUnit", 2, "T1=- 21.5\xB0"
                      "C",
     -21.5},
    {"NoUnit", 2, "T1=+ 21.5", 21.5},
    {"LeadingZeros", 2, "T1=007.50'C", 7.5},
    // Digits, as many as fit.
    {"FourteenDigits", 2, "T1=12345678901234'C", 12345678901234.0},
    {"SmallFraction", 2, "T1=0.000000000001'C", 0.000000000001},
    {"SixteenDigitsWithoutUnit", 2, "T1=1234567890123456", std::nullopt},
    {"FieldTooLong", 2, "T1=+ 1234567890123'C", std::nullopt},
    // Not a reading.
    {"OneDash", 2, "T1=-'C", std::nullopt},
    {"NothingBetweenLabelAndUnit", 2, "T1='C", std::nullopt},
    {"TwoMinusSigns", 2, "T1=-- 1.5'C", std::nullopt},
    {"MinusThenDashes", 2, "T1=- --'C", std::nullopt},
    {"LoneSign", 2, "T1=+'C", std::nullopt},
    {"PointWithoutFraction", 2, "T1=21.'C", std::nullopt},
    {"PointWithoutWhole", 2, "T1=.5'C", std::nullopt},
    {"TwoPoints", 2, "T1=1.2.3'C", std::nullopt},
    {"DecimalComma", 2, "T1=21,5'C", std::nullopt},
    {"Exponent", 2, "T1=1e3'C", std::nullopt},
    {"Letters", 2, "T1=abc'C", std::nullopt},
    {"UnitWithoutApostrophe", 2, "T1=+ 21.5C", std::nullopt},
    {"TrailingJunk", 2, "T1=+ 21.5'Cx", std::nullopt},
    {"UnitTwice", 2, "T1=+ 21.5'C'C", std::nullopt},
    {"NulInside", 2, std::string("T1=+ 2\0.5'C", 11), std::nullopt},
    {"Empty", 2, "", std::nullopt},
    {"LabelOnly", 2, "T1=", std::nullopt},
    {"ShorterThanLabel", 2, "T1", std::nullopt},
    {"LowerCaseLabel", 2, "t1=+ 21.5'C", std::nullopt},
    {"LabelOfAnotherColumn", 3, "T1=+ 21.5'C", std::nullopt},
    {"NumberColumn", 0, "N:00001", std::nullopt},
    {"TimeColumn", 1, "Time:00:00:10", std::nullopt},
    {"PastTheLastColumn", 10, "T1=+ 21.5'C", std::nullopt},
};

class TemperatureValueOfCell : public testing::TestWithParam<CellCase> {};

// The quick reading gives what the general reader gives, and that is the cell's temperature.
TEST_P(TemperatureValueOfCell, IsTheGeneralReading) {
    const CellCase& tested = GetParam();
    const std::optional<double> quick = TemperatureValue(tested.column, tested.cell);
    EXPECT_TRUE(SameReading(quick, ReadTemperatureCell(tested.column, tested.cell).Value()));
    EXPECT_TRUE(SameReading(quick, tested.value));
}

INSTANTIATE_TEST_SUITE_P(Shapes, TemperatureValueOfCell, testing::ValuesIn(kCellCases),
                         CaseName{});

// Every temperature the thermometer can send, on every sensor, reads as its tenths.
TEST(TemperatureValueOfSentCell, EveryTenthOnEverySensor) {
    constexpr int kLargestTenths = 999;  // 99.9 °C
    for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
        const std::size_t column = kFirstSensorColumn + sensor;
        for (int tenths = -kLargestTenths; tenths <= kLargestTenths; ++tenths) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "T%zu=%c %d.%d'C", sensor + 1, tenths < 0 ? '-' : '+',
                          std::abs(tenths) / 10, std::abs(tenths) % 10);
            const std::optional<double> quick = TemperatureValue(column, cell);
            ASSERT_TRUE(SameReading(quick, ReadTemperatureCell(column, cell).Value())) << cell;
            ASSERT_TRUE(SameReading(quick, tenths / 10.0)) << cell;
        }
    }
}

}  // namespace
}  // namespace zek::measure::test

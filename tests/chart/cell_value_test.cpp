#include "chart/cell_value.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <random>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "chart/comma_locale.h"

namespace zek::chart {
namespace {

struct CellCase {
    const char* name;
    std::string cell;
    const char* label;
    std::optional<double> expected;
};

std::ostream& operator<<(std::ostream& out, const CellCase& c) { return out << c.name; }

// Bytes without a label that leave `room` bytes of the readable part after them.
std::string Filler(std::size_t room) { return std::string(kReadableCellBytes - room, 'x'); }

const std::vector<CellCase>& CellCases() {
    static const std::vector<CellCase> cases = {
        {"SignApartFromDigits", "T3=+ 21.7'C", "T3=", 21.7},
        {"NegativeSignApart", "T3=- 0.4'C", "T3=", -0.4},
        {"PlainZeroIsATemperature", "T3=0.0'C", "T3=", 0.0},
        // The thermometer sends zero as «+ 0.0»: an ice bath is a temperature like any other.
        {"DevicesZeroIsZero", "T3=+ 0.0'C", "T3=", 0.0},
        {"PlusZeroIsZero", "T3=+0.0'C", "T3=", 0.0},
        {"MinusZeroIsZero", "T3=-0.0'C", "T3=", 0.0},
        {"MinusZeroApartIsZero", "T3=- 0.0'C", "T3=", 0.0},
        {"ZeroWithoutAPoint", "T3=0", "T3=", 0.0},
        {"NegativeJoined", "T1=-12.5'C", "T1=", -12.5},
        {"SignFarFromDigits", "T1=+  3.0'C", "T1=", 3.0},
        {"SignBeforePointDropsThePoint", "T1=-.5'C", "T1=", -5.0},
        {"AnythingBetweenSignAndDigitGoes", "T1=-x5", "T1=", -5.0},
        {"Dashes", "T2=------", "T2=", std::nullopt},
        {"SignAndDashes", "T2=+---'C", "T2=", std::nullopt},
        {"LoneSign", "T2=-", "T2=", std::nullopt},
        {"LabelOnly", "T2=", "T2=", std::nullopt},
        {"LabelAndWhiteSpace", "T2=   ", "T2=", std::nullopt},
        {"UnitTextIgnored", "T4=23.5 st.C", "T4=", 23.5},
        {"LeadingWhiteSpaceOfEveryKind", "T4= \t\r\n\v\f23.5'C", "T4=", 23.5},
        {"HighByteIsNotWhiteSpace",
         "T4=\xA0"
         "23.5",
         "T4=", std::nullopt},
        {"DeleteIsNotWhiteSpace",
         "T4=\x7F"
         "23.5",
         "T4=", std::nullopt},
        {"Exponent", "T5=1.5e2'C", "T5=", 150.0},
        {"NegativeExponent", "T5=25E-1", "T5=", 2.5},
        {"DanglingExponentMarker", "T5=7e'C", "T5=", 7.0},
        {"HexadecimalAsStrtodReadsIt", "T5=0x1A", "T5=", 26.0},
        {"HexadecimalPrefixAloneIsZero", "T5=0x", "T5=", 0.0},
        {"ZeroFollowedByText", "T5=0abc", "T5=", 0.0},
        {"CommaIsNotADecimalPoint", "T6=21,7'C", "T6=", 21.0},
        {"Text", "T6=abc", "T6=", std::nullopt},
        {"Infinity", "T6=inf", "T6=", std::numeric_limits<double>::infinity()},
        {"HugeNegative", "T6=-1e999", "T6=", -std::numeric_limits<double>::infinity()},
        // The clean-up eats "in" and leaves the sign alone.
        {"SignedInfinityWordIsNothing", "T6=-inf", "T6=", std::nullopt},
        {"FirstOccurrenceCounts", "T7=5 T7=9", "T7=", 5.0},
        {"LabelInsideText", "N:3 T2=4.5'C", "T2=", 4.5},
        {"LabelMissing", "T1=21.5'C", "T2=", std::nullopt},
        {"LabelAtEnd", "xxT8=", "T8=", std::nullopt},
        {"EmptyCell", "", "T1=", std::nullopt},
        {"UnderflowReadsAsZero", "T8=1e-999", "T8=", 0.0},
        {"NumberLongerThanAnyDeviceSends", "T8=1" + std::string(80, '0') + "'C", "T8=", 1e80},
        {"LongWhiteSpaceRun", "T8=" + std::string(1000, ' ') + "-7.25'C", "T8=", -7.25},
        // Only a cell's readable part counts, as though the cell ended there.
        {"NumberAtTheStartOfAHugeCell", "T1=+ 21.5'C" + std::string(8 << 20, '7'), "T1=", 21.5},
        {"NumberEndingAtTheBound", Filler(7) + "T2=21.5", "T2=", 21.5},
        {"NumberCutByTheBound", Filler(5) + "T2=21.5", "T2=", 21.0},
        {"LabelCutByTheBound", Filler(2) + "T2=5", "T2=", std::nullopt},
        {"LabelBeyondTheBound", Filler(0) + "T2=5", "T2=", std::nullopt},
        {"FirstLabelInsideCountsOverALaterOne", "T3=4" + Filler(4) + "T3=5", "T3=", 4.0},
        {"WhiteSpaceRunPastTheBound", "T8=" + std::string(kReadableCellBytes, ' ') + "5",
         "T8=", std::nullopt},
    };
    return cases;
}

class ReadCellValueTest : public testing::TestWithParam<CellCase> {};

void ExpectReading(const CellCase& c) {
    const std::optional<double> value = ReadCellValue(c.cell, c.label);
    ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.name << ": " << value.value_or(0.0);
    if (value) {
        EXPECT_DOUBLE_EQ(*value, *c.expected) << c.name;
        // A zero carries no sign, so nothing shows it as «-0.0».
        if (*value == 0.0) {
            EXPECT_FALSE(std::signbit(*value)) << c.name;
        }
    }
}

TEST_P(ReadCellValueTest, ReadsLikeTheTable) { ExpectReading(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CellTexts, ReadCellValueTest, testing::ValuesIn(CellCases()),
                         [](const testing::TestParamInfo<CellCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// A Polish desktop writes "21,7"; the cells keep the device's "21.7".
TEST(ReadCellValueLocaleTest, DecimalPointStaysAPointUnderACommaLocale) {
    const test::CommaLocale commaLocale;
    if (!commaLocale.Active()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed (localedef -i pl_PL -f UTF-8 "
                        "pl_PL.UTF-8)";
    }
    for (const CellCase& c : CellCases()) {
        ExpectReading(c);
    }
}

TEST(ReadCellValueTest, NanIsAcceptedAsItReads) {
    const std::optional<double> value = ReadCellValue("T1=nan", "T1=");
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(std::isnan(*value));
}

// Table cells are views into packed rows: the bytes after a cell belong to
// its neighbours and must not be read as part of its number.
TEST(ReadCellValueTest, StopsAtTheEndOfTheView) {
    const std::string packed = "T1=12345678";
    EXPECT_EQ(ReadCellValue(std::string_view(packed).substr(0, 5), "T1="), 12.0);
    EXPECT_EQ(ReadCellValue(std::string_view(packed).substr(0, 3), "T1="), std::nullopt);
}

// Plain decimals are read without strtod: every reading must still be strtod's, to the bit,
// short or long, with a unit, an exponent or a hex form after them.
TEST(ReadValueTextTest, DecimalsReadExactlyAsStrtodReadsThem) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    std::mt19937 random(6418);
    const std::vector<std::string> tails = {"", "'C", "C", "e5", "E-3", "x1F", ".5", " 7", "e",
                                            "_", "(", "p3"};
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const int digits = 1 + static_cast<int>(random() % 19);
        const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        text += tails[random() % tails.size()];
        const double expected = strtod_l(text.c_str(), nullptr, c);
        const std::optional<double> read = ReadValueText(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(std::memcmp(&*read, &expected, sizeof expected), 0) << text;
        // A sign joins the digits after it: only a text opening with a digit keeps its value.
        if (text[0] != '.') {
            const std::optional<double> negative = ReadValueText("-" + text);
            ASSERT_TRUE(negative.has_value()) << text;
            EXPECT_EQ(*negative, -expected) << text;
        }
    }
    freelocale(c);
}

}  // namespace
}  // namespace zek::chart

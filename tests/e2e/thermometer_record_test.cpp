// The record text that the emulator library makes: exact bytes for the cases that matter,
// and, for each of them, the guarantees a receiver relies on (fields in order, at most 19
// bytes each, cut cleanly at the next label, the record ending at the 'C' after "T8=").

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "e2e/record_text.h"
#include "emulator/thermometer_record.h"

namespace zek::test {
namespace {

using emu::RecordContent;
using emu::SensorReadings;
using std::chrono::seconds;

// All eight sensors have a number, one of them below zero. Most cases change a single slot of this
// through With, so a wrong field points at that change.
constexpr SensorReadings kTypical{21.7, 22.4, -0.4, 5.0, 30.1, 18.2, 25.5, 19.9};

// Takes the readings by value, so kTypical stays as it is; std::nullopt makes the sensor one
// without a number.
SensorReadings With(SensorReadings readings, std::size_t sensor, std::optional<double> value) {
    readings[sensor] = value;
    return readings;
}

// Field 0 is the number, field 1 the time, and sensor s (from 0) stands in field s + 2: a case
// that changes sensor 2 looks at field 4, "T3=".
struct RecordCase {
    const char* name;
    RecordContent content;
    // The expected cell texts of the fields that the case is about (index, text).
    std::vector<std::pair<std::size_t, std::string>> expected;
};

// Each RecordCase runs through all the TEST_P bodies below, so a new case is also checked for
// field size, cutting and the file row.
class RecordFormat : public ::testing::TestWithParam<RecordCase> {};

// Compares only the fields that the case lists; the others are left to the tests below.
TEST_P(RecordFormat, GivesTheExpectedFields) {
    const emu::RecordFields fields = emu::FormatFields(GetParam().content);
    for (const auto& [index, text] : GetParam().expected)
        EXPECT_EQ(fields[index], text) << "field " << index;
}

TEST_P(RecordFormat, FieldsFitAndStandInOrderBehindTheirLabels) {
    const emu::RecordFields fields = emu::FormatFields(GetParam().content);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // rfind with position 0 can match only at the start, so this asks whether the field begins
        // with its label.
        EXPECT_EQ(fields[i].rfind(kLabels[i], 0), 0u) << fields[i];
        EXPECT_LE(fields[i].size(), emu::kMaxFieldBytes) << fields[i];
    }
    EXPECT_EQ(fields.back().back(), 'C');
}

TEST_P(RecordFormat, ReceiverCutsTheRecordBackIntoTheSameFields) {
    const std::string record = emu::FormatRecord(GetParam().content);
    // A shorter record would make size() - 3 wrap round and substr throw, so the test stops here
    // first.
    ASSERT_GE(record.size(), 3u);
    EXPECT_EQ(record.substr(record.size() - 3), "C\r\n");
    EXPECT_EQ(CountRecords(record), 1u);
    EXPECT_EQ(record.rfind("N:", 0), 0u)
        << "a probe reply must show a label within its first 20 bytes";

    // CutFields drops the character before each next label and trims white space at the right. The
    // cells therefore match only if a separator stands between fields; without one, a field would
    // lose its last character.
    const std::optional<Fields> cut = CutFields(record);
    ASSERT_TRUE(cut.has_value()) << record;
    const emu::RecordFields fields = emu::FormatFields(GetParam().content);
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ((*cut)[i], fields[i]);
    // Nothing but the line end follows the 'C' that ends the record.
    EXPECT_EQ(record.find('C', record.find("T8=")), record.size() - 3);
}

// The row is each cell followed by ';', the last one too, with no line end: it must hold the same
// text as the cells cut from the record.
TEST_P(RecordFormat, FileRowHoldsWhatTheReceiverCutsFromTheRecord) {
    const std::optional<Fields> cut = CutFields(emu::FormatRecord(GetParam().content));
    ASSERT_TRUE(cut.has_value());
    std::string expected;
    for (const std::string& cell : *cut) expected += cell + ";";
    EXPECT_EQ(emu::FormatFileRow(GetParam().content), expected);
}

// Values that are not finite must give dashes like a missing reading, whereas a finite value that
// is too large, such as 1e9, is clamped to 999.9.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Edge cases with their numbers: 3661 s is 1 h 1 min 1 s; 100 h and 59 s shows as 00:00:59, as the
// hours have two digits; 21.66 rounds to 21.7; -0.04 rounds to zero and must then carry a plus
// sign, not a minus.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFormat,
    ::testing::Values(
        RecordCase{"Typical",
                   {1, seconds(1), kTypical},
                   {{0, "N:00001"},
                    {1, "Time:00:00:01"},
                    {2, "T1=+ 21.7'C"},
                    {4, "T3=- 0.4'C"},
                    {5, "T4=+ 5.0'C"},
                    {9, "T8=+ 19.9'C"}}},
        RecordCase{"LastNumberBeforeWrap",
                   {99999, seconds(3661), kTypical},
                   {{0, "N:99999"}, {1, "Time:01:01:01"}}},
        RecordCase{"NumberWrapsToOne",
                   {100000, seconds(0), kTypical},
                   {{0, "N:00001"}, {1, "Time:00:00:00"}}},
        RecordCase{
            "HoursWrapAfter99", {2, seconds(100 * 3600 + 59), kTypical}, {{1, "Time:00:00:59"}}},
        RecordCase{
            "RoundsToOneDecimal", {3, seconds(0), With(kTypical, 0, 21.66)}, {{2, "T1=+ 21.7'C"}}},
        RecordCase{"TinyNegativeIsPlusZero",
                   {3, seconds(0), With(kTypical, 1, -0.04)},
                   {{3, "T2=+ 0.0'C"}}},
        RecordCase{"HugeIsClamped", {3, seconds(0), With(kTypical, 2, 1e9)}, {{4, "T3=+ 999.9'C"}}},
        RecordCase{"HugeNegativeIsClamped",
                   {3, seconds(0), With(kTypical, 3, -1e9)},
                   {{5, "T4=- 999.9'C"}}},
        RecordCase{"NoNumberInTheMiddle",
                   {4, seconds(0), With(kTypical, 2, std::nullopt)},
                   {{4, "T3=-----'C"}}},
        RecordCase{
            "NoNumberLast", {4, seconds(0), With(kTypical, 7, std::nullopt)}, {{9, "T8=-----'C"}}},
        RecordCase{"NotANumberReportsDashes",
                   {5, seconds(0), With(kTypical, 4, kNaN)},
                   {{6, "T5=-----'C"}}},
        RecordCase{"InfinityReportsDashes",
                   {5, seconds(0), With(kTypical, 5, kInfinity)},
                   {{7, "T6=-----'C"}}},
        RecordCase{"AllWithoutNumber",
                   {6, seconds(0), SensorReadings{}},
                   {{2, "T1=-----'C"}, {9, "T8=-----'C"}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Zero is never a record number: the result equals (n - 1) % 99999 + 1. For 2 * 99999 + 5 =
// 200003, 200002 % 99999 is 4, so the number is 5.
TEST(RecordNumber, CountsFromOneAndWrapsAfter99999) {
    EXPECT_EQ(emu::RecordNumber(1), 1u);
    EXPECT_EQ(emu::RecordNumber(99999), 99999u);
    EXPECT_EQ(emu::RecordNumber(100000), 1u);
    EXPECT_EQ(emu::RecordNumber(2 * 99999 + 5), 5u);
}

}  // namespace
}  // namespace zek::test

/*
 * Checks the CSV export at three levels: one cell turned into one field, a whole table turned into
 * text, and a temperature cell read as a number by the same rules. CsvField runs over a list of
 * cases, while SerializeTableAsCsv is compared byte for byte with the header and rows it must
 * give. Table cells hold raw device bytes; the CSV is UTF-8 with semicolons between fields, a
 * decimal comma and CR LF after each line.
 */
#include "measure/csv_export.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "case_name.h"
#include "measure/measurement_file.h"
#include "measure/record_parser.h"
#include "table_rows.h"

namespace zek::measure::test {
namespace {

// One cell and the field it must become. The column decides which label is expected: 0 is the
// record number, 1 the time and 2 to 9 are sensors 1 to 8, so T3 belongs to column 4.
struct FieldCase {
    const char* name;
    std::size_t column;
    std::string cell;
    std::string field;
};

// A cell that reads as its column expects loses its label, unit and plus sign. Non-empty cells
// that do not read so come out as quoted text with inner quotes doubled, and a text starting with
// =, +, -, @ or a tab gets an apostrophe in front as well. Some literals are split after \xB0
// because a C right behind it would be taken as another hex digit.
const FieldCase kFieldCases[] = {
    // What the thermometer sends.
    {"RecordNumberAsInteger", 0, "N:00011", "11"},
    {"RecordNumberZero", 0, "N:00000", "0"},
    {"LastRecordNumber", 0, "N:65534", "65534"},
    {"TimeAsText", 1, "Time:00:00:10", "00:00:10"},
    {"TimePastADay", 1, "Time:99:59:59", "99:59:59"},
    {"PositiveWithApostropheUnit", 2, "T1=+ 21.6'C", "21,6"},
    {"PositiveWithDegreeByte", 2, "T1=+ 21.6\xB0"
                                  "C", "21,6"},
    {"NegativeKeepsItsSign", 4, "T3=- 1.7'C", "-1,7"},
    {"SignNextToDigits", 4, "T3=-12.5'C", "-12,5"},
    {"ZeroWithoutSign", 5, "T4=0.0'C", "0,0"},
    {"WholeNumber", 5, "T4=+ 21'C", "21"},
    {"NoUnit", 9, "T8=+ 21.6", "21,6"},
    {"NoReading", 8, "T7=-----'C", ""},
    {"NoReadingWithDegreeByte", 8, "T7=-----\xB0"
                                   "C",
     ""},
    {"LabelOnly", 8, "T7=", ""},
    {"EmptyCell", 3, "", ""},
    {"WhiteSpaceAroundIsIgnored", 0, "\r\nN:00002 ", "2"},
    {"LongestDeviceField", 9, "T8=+ 999.9'C", "999,9"},

    // Cells that do not read as their column expects are text, never a formula.
    {"CellOver19Bytes", 2, "T1=+ 21.6'C    0000", "\"T1=+ 21.6'C    0000\""},
    {"TrailingGarbage", 2, "T1=+ 21.6'Cx", "\"T1=+ 21.6'Cx\""},
    {"LabelOfAnotherColumn", 3, "T1=+ 21.6'C", "\"T1=+ 21.6'C\""},
    {"LabelNotAtTheStart", 2, "x T1=+ 21.6'C", "\"x T1=+ 21.6'C\""},
    {"TwoPoints", 2, "T1=1.2.3'C", "\"T1=1.2.3'C\""},
    {"PointWithoutFraction", 2, "T1=21.'C", "\"T1=21.'C\""},
    {"PointWithoutWhole", 2, "T1=.5'C", "\"T1=.5'C\""},
    {"Exponent", 2, "T1=1e3'C", "\"T1=1e3'C\""},
    {"LoneSign", 2, "T1=+'C", "\"T1=+'C\""},
    {"DamagedRecordNumber", 0, "N:0001\xFF", "\"N:0001\xC3\xBF\""},
    {"NegativeRecordNumber", 0, "N:-5", "\"N:-5\""},
    {"MinutesPastTheHour", 1, "Time:00:60:00", "\"Time:00:60:00\""},
    {"ShortTime", 1, "Time:0:00:10", "\"Time:0:00:10\""},
    {"MoreDigitsThanASpreadsheetKeeps", 0, "N:1234567890123456", "\"N:1234567890123456\""},
    {"FifteenDigitsAreKept", 0, "N:123456789012345", "123456789012345"},
    {"FormulaStartGetsAnApostrophe", 2, "=HYPERLINK(\"x\")T1=", "\"'=HYPERLINK(\"\"x\"\")T1=\""},
    {"PlusStart", 2, "+1 T1=", "\"'+1 T1=\""},
    {"MinusStart", 2, "-1 T1=", "\"'-1 T1=\""},
    {"AtStart", 2, "@x T1=", "\"'@x T1=\""},
    {"TabStart", 2, "\tT1=x", "\"'\tT1=x\""},
    {"SeparatorAndLineBreakStayInsideQuotes", 2, "T1=a;b\r\nc", "\"T1=a;b\r\nc\""},
    {"HighBytesBecomeTheirCharacters", 1, "Time:\x80\xB0\xE9\xFF",
     "\"Time:\xC2\x80\xC2\xB0\xC3\xA9\xC3\xBF\""},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const FieldCase& given, std::ostream* out) { *out << given.name; }

class CsvFieldOfCell : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldOfCell, IsAsASpreadsheetShouldRead) {
    const FieldCase& given = GetParam();
    EXPECT_EQ(CsvField(given.column, given.cell), given.field);
}

INSTANTIATE_TEST_SUITE_P(CsvExport, CsvFieldOfCell, testing::ValuesIn(kFieldCases), CaseName());

// A UTF-8 byte order mark, ten titles and CR LF. The device's single degree byte \xB0 is the pair
// \xC2\xB0 here.
constexpr std::string_view kHeaderLine =
    "\xEF\xBB\xBFnumer;czas;czujnik1 [\xC2\xB0"
    "C];czujnik2 [\xC2\xB0"
    "C];czujnik3 [\xC2\xB0"
    "C];czujnik4 [\xC2\xB0"
    "C];czujnik5 [\xC2\xB0"
    "C];czujnik6 [\xC2\xB0"
    "C];czujnik7 [\xC2\xB0"
    "C];czujnik8 [\xC2\xB0"
    "C]\r\n";

TEST(CsvExport, AnEmptyTableGivesTheHeaderAlone) {
    EXPECT_EQ(SerializeTableAsCsv(MeasurementTable()), kHeaderLine);
}

TEST(CsvExport, ANamedSensorsColumnIsTitledByItsNameAsQuotedText) {
    // Indexes count from 0, so these name sensors 3 and 5. The second name holds a formula start,
    // a separator and quotes, so it needs the apostrophe, the enclosing quotes and the doubling
    // all at once.
    SensorNames names;
    names[2] = "Piec";
    names[4] = "=kąpiel; \"A\"";
    const std::string header = SerializeTableAsCsv(MeasurementTable(), names);
    EXPECT_EQ(header,
              "\xEF\xBB\xBFnumer;czas;czujnik1 [\xC2\xB0"
              "C];czujnik2 [\xC2\xB0"
              "C];\"Piec [\xC2\xB0"
              "C]\";czujnik4 [\xC2\xB0"
              "C];\"'=kąpiel; \"\"A\"\" [\xC2\xB0"
              "C]\";czujnik6 [\xC2\xB0"
              "C];czujnik7 [\xC2\xB0"
              "C];czujnik8 [\xC2\xB0"
              "C]\r\n");
}

TEST(CsvExport, WritesTheFilledRowsInTableOrder) {
    MeasurementTable table;
    // With n counted from 0, the first sensor reads 18 + 7 % 7 = 18 and 21 % 10 = 1 tenth, hence
    // 18,1; the last reads 18 + 14 % 7 = 18 and 28 % 10 = 8 tenths, hence 18,8.
    ParsePending(DeviceRecord(7), table);
    RowUpdate sparse;
    // Only the first and last cells are set, and T8 has no reading, so the line is 8 and nine
    // separators.
    sparse[0] = "N:8";
    sparse[9] = "T8=-----'C";
    table.StoreRecord(sparse);
    table.SetCell(2, 0, "N:9");  // past rowCount: not a measurement

    // DeviceCells(7): time 00:00:07, sensor n reads 18 + (7 + n) % 7 and (21 + n) % 10 tenths.
    EXPECT_EQ(SerializeTableAsCsv(table),
              std::string(kHeaderLine) +
                  "7;00:00:07;18,1;19,2;20,3;21,4;22,5;23,6;24,7;18,8\r\n"
                  "8;;;;;;;;;\r\n");
}

TEST(CsvExport, AFullTableEndsWithRow65534) {
    std::string file;
    for (std::size_t number = 1; number <= kMaxLoadRows; ++number) {
        // T8 is the last label and closes its row, so each pair of cells makes one row.
        file += "N:" + std::to_string(number) + ";T8=- 0." + std::to_string(number % 10) + "'C;";
    }
    MeasurementTable table;
    LoadMeasurementText(file, table, {});
    ASSERT_EQ(table.RowCount(), MeasurementTable::kMaxRows);

    const std::string csv = SerializeTableAsCsv(table);
    ASSERT_EQ(csv.substr(0, kHeaderLine.size()), kHeaderLine);
    std::size_t lines = 0;
    for (std::size_t end = csv.find("\r\n"); end != std::string::npos; end = csv.find("\r\n", end + 2)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1 + kMaxLoadRows);
    EXPECT_EQ(csv.find('\n'), kHeaderLine.size() - 1) << "every line ends with CR LF";
    // The leading CR LF makes the comparison cover the whole last row; 65534 % 10 = 4 gives its
    // -0,4.
    const std::string lastLine = "\r\n65534;;;;;;;;;-0,4\r\n";
    EXPECT_EQ(csv.substr(csv.size() - lastLine.size()), lastLine);
}

// Whoever reads a temperature from a cell the export's way gets the number the spreadsheet gets.
TEST(TemperatureCellReading, GivesTheNumberOfTheExportsField) {
    // The comparison is exact, without tolerance: parsing must give the same double as the
    // literal. Since -0.0 equals 0.0, the sign of a zero is not checked.
    for (const auto& [cell, value] : {std::pair<const char*, double>{"T1=+ 21.6'C", 21.6},
                                      {"T1=- 1.7'C", -1.7},
                                      {"T1=+ 0.0'C", 0.0},
                                      {"T1=- 0.0'C", 0.0},
                                      {"T1=21'C", 21.0},
                                      {"T1=- 0.1'C", -0.1},
                                      {"T1=123456.7890123", 123456.7890123},
                                      {"T1=0.0000000000003", 0.0000000000003}}) {
        EXPECT_EQ(ReadTemperatureCell(2, cell).Value(), value) << cell;
    }
    EXPECT_EQ(ReadTemperatureCell(2, "T1=-----'C").kind, TemperatureCell::Kind::NoReading);
    // Unlike dashes, which are a valid cell without a reading, these do not read as column 2 at
    // all, be it for a missing number, a wrong label or trailing text.
    for (const char* other : {"", "T1=+'C", "T1=1e3'C", "T2=+ 1.0'C", "T1=+ 1.0'Cx"}) {
        EXPECT_EQ(ReadTemperatureCell(2, other).kind, TemperatureCell::Kind::Other) << other;
        EXPECT_FALSE(ReadTemperatureCell(2, other).Value()) << other;
    }
    EXPECT_EQ(ReadTemperatureCell(0, "N:00001").kind, TemperatureCell::Kind::Other);
}

}  // namespace
}  // namespace zek::measure::test

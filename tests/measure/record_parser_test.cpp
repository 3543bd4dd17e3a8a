/*
 * Checks how device bytes that arrive in pieces become table rows. Each case feeds its ticks into
 * a pending buffer, calls ParsePending on the whole of it and erases the bytes reported as
 * consumed, so what is left over meets the next tick's bytes. The rows, the count for each tick
 * and the final remainder are then compared. Separate tests follow the growth of the grid and the
 * full table, where each new record pushes out the oldest row, whether the table was filled by the
 * parser or by loading a file.
 */
#include "measure/record_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "case_name.h"
#include "measure/measurement_file.h"
#include "table_rows.h"

namespace zek::measure::test {
namespace {

using namespace std::string_literals;

constexpr std::size_t kFirstSensorColumn = 2;

// rowsWritten is the number expected from this tick's call alone, not a running total, so a record
// that is written twice or too early shows up at its own tick.
struct Tick {
    std::string arriving;
    std::size_t rowsWritten;
};

struct ParserCase {
    const char* name;
    std::vector<Tick> ticks;
    std::vector<Cells> rows;  // the filled rows afterwards
    std::string leftPending;  // bytes still pending after the last tick
};

// Begins with a space, so that it can be put straight after a number and time. It ends at the C
// that completes a record, without CR LF, which is why cases ending in it leave nothing pending.
const std::string kFullTail =
    " T1=+ 21.7'C T2=+ 21.8'C T3=+ 21.9'C T4=+ 22.0'C T5=+ 22.1'C T6=+ 22.2'C T7=+ 22.3'C T8=+ "
    "22.4'C";

Cells WithFullTail(std::string number, std::string time) {
    return {number,        time,          "T1=+ 21.7'C", "T2=+ 21.8'C", "T3=+ 21.9'C",
            "T4=+ 22.0'C", "T5=+ 22.1'C", "T6=+ 22.2'C", "T7=+ 22.3'C", "T8=+ 22.4'C"};
}

// The device's code page has a degree sign at 0xB0.
std::string WithDegreeSign(std::string text) {
    // The apostrophe stands in for the degree sign in the plain test texts, so replacing it turns
    // both input and expected cells into code page bytes.
    std::replace(text.begin(), text.end(), '\'', '\xB0');
    return text;
}

Cells WithDegreeSign(Cells cells) {
    for (auto& cell : cells) cell = WithDegreeSign(cell);
    return cells;
}

// A cell is stored only if the label of the next column is found too. Without T3 in "T2=2 T4=4",
// both T2 and T3 stay empty, and in "N:1 T8=..." the number is lost for want of "Time:". The one
// byte before a label counts as the separator whatever it is, so "Time:2T1=3" gives "Time:" and
// the 2 is gone. A record ends at the first capital C after "T8=", which belongs to the cell; the
// CR LF behind it stays pending. Texts with a zero byte need the s suffix, as a plain literal
// would end there.
const ParserCase kParserCases[] = {
    {"OneRecord", {{DeviceRecord(1), 1}}, {DeviceCells(1)}, "\r\n"},
    {"SplitOverTicksIsWrittenOnceWhenComplete",
     {{"N:00001 Time:00:00:01 T1=+ 21.7'C T2=+ 21.8'C", 0},
      {" T3=+ 21.9'C T4=+ 22.0'C T5=+ 22.1'C T6=+ 22.2'C T7=+ 22.3'C T8", 0},
      {"=+ 22.4'", 0},
      {"C\r\n", 1},
      {"", 0}},
     {WithFullTail("N:00001", "Time:00:00:01")},
     "\r\n"},
    {"SeveralRecordsAtOneTickEachGiveARowInOrder",
     {{DeviceRecord(7) + DeviceRecord(8) + DeviceRecord(9), 3}},
     {DeviceCells(7), DeviceCells(8), DeviceCells(9)},
     "\r\n"},
    {"IncompleteRecordAfterCompleteOnesStaysPending",
     {{DeviceRecord(1) + DeviceRecord(2) + "N:00003 Time:00:00:03 T1=", 2}},
     {DeviceCells(1), DeviceCells(2)},
     "\r\nN:00003 Time:00:00:03 T1="},
    {"WithoutNumberStartsAtFirstSensorAndSkipsTimeBeforeIt",
     {{"Time:00:00:05" + kFullTail, 1}},
     {WithFullTail("", "")},
     ""},
    {"RecordWithoutNumberIsDroppedWhenANumberedOneFollows",
     {{"T1=+ 1.0'C T8=+ 8.0'C N:00002 Time:00:00:02", 0}, {kFullTail, 1}},
     {WithFullTail("N:00002", "Time:00:00:02")},
     ""},
    {"BytesBeforeTheRecordStartAreDropped",
     {{"7=+ 19.0'C T8=+ 19.9'C\r\n" + DeviceRecord(4), 1}},
     {DeviceCells(4)},
     "\r\n"},
    {"OneSeparatorOrNoneBeforeALabel",
     {{"N:1;Time:2T1=3\tT2=4  T3=5 T4=6 T5=7 T6=8 T7=9 T8=0C", 1}},
     {Cells{"N:1", "Time:", "T1=3", "T2=4", "T3=5", "T4=6", "T5=7", "T6=8", "T7=9", "T8=0C"}},
     ""},
    {"TrailingWhiteSpaceIsTrimmedButByteA0IsNot",
     {{"N:1 \t\r\n\v\f Time:2\xA0 T1=a T2=b T3=c T4=d T5=e T6=f T7=g T8=h \r C", 1}},
     {Cells{"N:1", "Time:2\xA0", "T1=a", "T2=b", "T3=c", "T4=d", "T5=e", "T6=f", "T7=g",
            "T8=h \r C"}},
     ""},
    {"LabelFollowedOnlyByWhiteSpaceGivesTheLabel",
     {{"N:    Time:\r\n T1=  T2=\t" + kFullTail.substr(kFullTail.find(" T3=")), 1}},
     {Cells{"N:", "Time:", "T1=", "T2=", "T3=+ 21.9'C", "T4=+ 22.0'C", "T5=+ 22.1'C", "T6=+ 22.2'C",
            "T7=+ 22.3'C", "T8=+ 22.4'C"}},
     ""},
    {"LastCellKeepsUnitTextUpToTheEndMark",
     {{"N:1 T8=- 3.5 st. C\r\n", 1}},
     {Partial({{9, "T8=- 3.5 st. C"}})},
     "\r\n"},
    {"CodePageBytesAreKept",
     {{"N:\x81\xFF Time:\xE6\xB9" + WithDegreeSign(kFullTail), 1}},
     {WithDegreeSign(WithFullTail("N:\x81\xFF", "Time:\xE6\xB9"))},
     ""},
    {"LongFieldIsCutTo19BytesThenTrimmed",
     {{"N:0123456789012345678901234 Time:1 T1=+ 21.7          xyz T2=2 T8=+ 22.4 degrees celsius C",
       1}},
     {Partial({{0, "N:01234567890123456"},
               {1, "Time:1"},
               {2, "T1=+ 21.7"},
               {9, "T8=+ 22.4 degrees c"}})},
     ""},
    {"MissingLabelIsNotTakenFromTheNextRecord",
     {{"N:1 Time:1 T1=1 T2=2 T4=4 T5=5 T6=6 T7=7 T8=8C N:2 Time:2" + kFullTail, 2}},
     {Cells{"N:1", "Time:1", "T1=1", "", "", "T4=4", "T5=5", "T6=6", "T7=7", "T8=8C"},
      WithFullTail("N:2", "Time:2")},
     ""},
    {"NulCutsTheRecordBeforeItAndIsConsumed",
     {{"N:1 Time:1 T1=1\0"s + DeviceRecord(2), 1}},
     {DeviceCells(2)},
     "\r\n"},
    {"RecordsBeforeANulAreStoredAndBytesAfterItStayPending",
     {{DeviceRecord(1) + "\0"s + "N:2 Time:2", 1}, {kFullTail, 1}},
     {DeviceCells(1), WithFullTail("N:2", "Time:2")},
     ""},
    {"TextWithoutAnyRecordStaysPending", {{"hello\r\n", 0}, {"T8=1C", 0}}, {}, "hello\r\nT8=1C"},
};

class ParsePendingCase : public testing::TestWithParam<ParserCase> {};

// The buffer outlives the ticks, as the parser reports what it used but leaves the erasing to its
// caller. In the split case three calls consume no complete record and the fourth, which brings
// the C, writes the row.
TEST_P(ParsePendingCase, GivesTheRowsAndLeavesTheRestPending) {
    const ParserCase& given = GetParam();
    MeasurementTable table;
    std::string pending;
    for (std::size_t tick = 0; tick < given.ticks.size(); ++tick) {
        pending += given.ticks[tick].arriving;
        const ParseOutcome outcome = ParsePending(pending, table);
        EXPECT_EQ(outcome.rowsWritten, given.ticks[tick].rowsWritten) << "tick " << tick;
        // string::erase quietly cuts a count that is too large, so without this check an excessive
        // consumed value would go unnoticed.
        ASSERT_LE(outcome.consumed, pending.size());
        pending.erase(0, outcome.consumed);
    }
    ASSERT_EQ(table.RowCount(), given.rows.size());
    for (std::size_t row = 0; row < given.rows.size(); ++row) {
        EXPECT_EQ(RowCells(table, row), given.rows[row]) << "row " << row;
    }
    // No case fills more than three of the 20 initial rows, so this row exists and must be blank,
    // which shows that nothing was written past the last record.
    EXPECT_EQ(RowCells(table, given.rows.size()), Cells{}) << "the row after the filled ones";
    EXPECT_EQ(pending, given.leftPending);
}

INSTANTIATE_TEST_SUITE_P(Records, ParsePendingCase, testing::ValuesIn(kParserCases), CaseName());

TEST(ParsePending, GrowsTheGridByOneRowOnlyWhenRowCountReachesIt) {
    MeasurementTable table;
    for (unsigned number = 0; number < 25; ++number) {
        const std::size_t rowsBefore = table.Rows();
        ParsePending(DeviceRecord(number), table);
        // Record 19 fills the last of the 20 initial rows without growth; record 20 finds them all
        // taken and adds the 21st. The grid thus never runs ahead of the row count once past its
        // initial size.
        const std::size_t expectedRows =
            rowsBefore + (number >= MeasurementTable::kInitialRows ? 1 : 0);
        ASSERT_EQ(table.Rows(), expectedRows) << "record " << number;
        EXPECT_EQ(table.RowCount(), number + 1);
    }
}

// Past the limit the table keeps the newest rows in order: the oldest leaves the top, the
// newest comes last, and the grid keeps its size.
TEST(ParsePending, AFullTableDropsItsOldestRowForEachNewRecord) {
    MeasurementTable table;
    std::string pending;
    for (unsigned number = 0; number < MeasurementTable::kMaxRows; ++number) {
        pending += DeviceRecord(number);
    }
    // One call has to take in the whole buffer: the parser sets no limit of its own on the records
    // it handles at a time.
    ASSERT_EQ(ParsePending(pending, table).rowsWritten, MeasurementTable::kMaxRows);
    ASSERT_EQ(table.RowCount(), MeasurementTable::kMaxRows);
    ASSERT_EQ(table.Rows(), MeasurementTable::kMaxRows);
    ASSERT_EQ(table.RowsDropped(), 0u);

    // The stamp of the newest row before the overflow. Two further records move that row up by two
    // places, where the stamp is looked for again.
    const std::uint64_t oldLastStamp = table.RowStamp(MeasurementTable::kMaxRows - 1);
    ASSERT_EQ(ParsePending(DeviceRecord(70000) + DeviceRecord(70001), table).rowsWritten, 2u);
    EXPECT_EQ(table.RowCount(), MeasurementTable::kMaxRows);
    EXPECT_EQ(table.Rows(), MeasurementTable::kMaxRows);
    EXPECT_EQ(table.RowsDropped(), 2u);
    EXPECT_EQ(table.RecordsStored(), MeasurementTable::kMaxRows + 2u);
    // Records 0 and 1 have been dropped, so record 2 is now at the top. The last record of the
    // first batch has moved from kMaxRows - 1 to kMaxRows - 3, leaving the two last rows to the
    // new ones.
    EXPECT_EQ(RowCells(table, 0), DeviceCells(2));
    EXPECT_EQ(RowCells(table, MeasurementTable::kMaxRows - 3),
              DeviceCells(MeasurementTable::kMaxRows - 1));
    EXPECT_EQ(RowCells(table, MeasurementTable::kMaxRows - 2), DeviceCells(70000));
    EXPECT_EQ(RowCells(table, MeasurementTable::kMaxRows - 1), DeviceCells(70001));
    EXPECT_EQ(table.RowStamp(MeasurementTable::kMaxRows - 3), oldLastStamp)
        << "a row's stamp moves up with it";

    // A record without "N:" makes a row of its own at the end; nothing carries over.
    const Cells newer = DeviceCells(9);
    // Starts at "T1=", without number and time. The space after each cell serves as the separator,
    // and the last cell already ends in the C that completes the record.
    std::string sensorsOnly;
    for (std::size_t column = kFirstSensorColumn; column < kColumns; ++column) {
        sensorsOnly += newer[column] + " ";
    }
    ParsePending(sensorsOnly, table);
    Cells sensorCells{};
    std::copy(newer.begin() + kFirstSensorColumn, newer.end(),
              sensorCells.begin() + kFirstSensorColumn);
    // The row must have empty number and time cells. Values left there would come from record
    // 70001, which held this last row until the table moved up.
    EXPECT_EQ(RowCells(table, MeasurementTable::kMaxRows - 1), sensorCells);
    // The record without a number pushes out a row like the others, so record 2 has gone and
    // record 3 is at the top.
    EXPECT_EQ(RowCells(table, 0), DeviceCells(3));
    EXPECT_EQ(table.RowCount(), MeasurementTable::kMaxRows);
}

// A loaded full table keeps one empty row after its last; the first record drops the oldest
// row and fills the last.
TEST(ParsePending, AFullLoadedTableAlsoDropsItsOldestRow) {
    // Unlike the parser, the loader leaves the grid one row larger than the row count. Dropping
    // the oldest row takes the grid from kMaxRows + 1 to kMaxRows, and the formerly empty row
    // becomes the last one, ready for the record.
    MeasurementTable table;
    std::string file;
    for (unsigned number = 0; number < MeasurementTable::kMaxRows; ++number) {
        // Number and last sensor are enough to make a row, which keeps the text for a full table
        // short.
        file += "N:" + std::to_string(number) + ";T8=+ 1.0'C;";
    }
    LoadMeasurementText(file, table, {});
    ASSERT_EQ(table.RowCount(), MeasurementTable::kMaxRows);
    ASSERT_EQ(table.Rows(), MeasurementTable::kMaxRows + 1);

    ParsePending(DeviceRecord(70000), table);
    EXPECT_EQ(table.RowCount(), MeasurementTable::kMaxRows);
    EXPECT_EQ(table.Rows(), MeasurementTable::kMaxRows);
    EXPECT_EQ(table.RowsDropped(), 1u);
    // Row 0 held "N:0" before; the next number shows that exactly one row was dropped.
    EXPECT_EQ(table.Cell(0, 0), "N:1");
    EXPECT_EQ(RowCells(table, MeasurementTable::kMaxRows - 1), DeviceCells(70000));
}

}  // namespace
}  // namespace zek::measure::test

/*
 * Checks how measurement text becomes table rows and how a table becomes text again. Loading
 * splits the text at semicolons, trims each piece, puts it into the column whose label it contains
 * and closes a row at the last label, T8; saving writes each cell followed by a semicolon. The
 * tests cover odd input, progress reports, the row limit and round trips both in memory and
 * through a file. Several compare the saved text byte for byte, so a change to trimming or
 * separators shows up in more than one place.
 */
#include "measure/measurement_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "measure/record_parser.h"
#include "measure/whole_file.h"
#include "table_rows.h"
#include "temp_folder.h"

namespace zek::measure::test {
namespace {

using namespace std::string_literals;

// Collects each progress value in the order it is reported. The range is the value that stands for
// the whole text.
std::vector<int> LoadReporting(std::string_view text, int range, MeasurementTable& table) {
    std::vector<int> reported;
    LoadMeasurementText(text, table, {range, [&](int value) { reported.push_back(value); }});
    return reported;
}

// rows may be longer than rowCount: cells of a row that T8 has not closed are already in the table
// but are not counted as a measurement.
struct LoadCase {
    const char* name;
    std::string text;
    std::vector<Cells> rows;  // every row that holds a cell afterwards
    std::size_t rowCount;
};

// In the second case T8=x closes row 0, then N:2 and T2=b start row 1. No T8 follows them, so N:3
// lands in the same row and replaces N:2 before T8=y closes it. Texts with a NUL need the s
// suffix, since a plain literal would end at that byte when converted to a string.
const LoadCase kLoadCases[] = {
    {"TokenWithTwoLabelsGoesToTheFirstInLabelOrder",
     "T1=5 N:3;T8=x;",
     {Partial({{0, "T1=5 N:3"}, {9, "T8=x"}})},
     1},
    {"RowWithoutLastLabelContinuesAndTheSameLabelOverwrites",
     "N:1;T1=a;T8=x;N:2;T2=b;N:3;T3=c;T8=y;",
     {Partial({{0, "N:1"}, {2, "T1=a"}, {9, "T8=x"}}),
      Partial({{0, "N:3"}, {3, "T2=b"}, {4, "T3=c"}, {9, "T8=y"}})},
     2},
    {"LastTokenWithoutSeparatorIsLost", "N:1;T8=x;N:2", {Partial({{0, "N:1"}, {9, "T8=x"}})}, 1},
    {"UnclosedLastRowShowsItsCells",
     "N:1;T8=x;N:2;T1=y;",
     {Partial({{0, "N:1"}, {9, "T8=x"}}), Partial({{0, "N:2"}, {2, "T1=y"}})},
     1},
    {"CrLfBetweenRowsIsDropped",
     "N:1;T8=x;\r\nN:2;T8=y;\r\n",
     {Partial({{0, "N:1"}, {9, "T8=x"}}), Partial({{0, "N:2"}, {9, "T8=y"}})},
     2},
    {"LfAndCrAroundPiecesAreDropped",
     "\nN:1\r;\n\rT8=x\n;\r",
     {Partial({{0, "N:1"}, {9, "T8=x"}})},
     1},
    {"SpacesAndTabsAroundPiecesAreDropped",
     " \tN:1 \t;\t T1=+ 20.5'C  ;  T8=x\t;",
     {Partial({{0, "N:1"}, {2, "T1=+ 20.5'C"}, {9, "T8=x"}})},
     1},
    {"WhiteSpaceInsideAPieceStays",
     "N:1\r\n T1=2;T8=+ 1\t2'C;",
     {Partial({{0, "N:1\r\n T1=2"}, {9, "T8=+ 1\t2'C"}})},
     1},
    {"WhiteSpaceOnlyPiecesAreSkipped",
     "N:1;\r\n;  \t;T8=x;",
     {Partial({{0, "N:1"}, {9, "T8=x"}})},
     1},
    {"TokensWithoutLabelAreSkipped",
     "garbage;N:1;2;;;T8=x;",
     {Partial({{0, "N:1"}, {9, "T8=x"}})},
     1},
    {"NulEndsTheText", "N:1;T8=x;\0N:2;T8=y;"s, {Partial({{0, "N:1"}, {9, "T8=x"}})}, 1},
    {"CodePageBytesAreKept",
     "N:\xB0\xFF;Time:\x80;T8=\x9C\xA0;",
     {Partial({{0, "N:\xB0\xFF"}, {1, "Time:\x80"}, {9, "T8=\x9C\xA0"}})},
     1},
    {"OnlySeparators", std::string(500, ';'), {}, 0},
    {"Empty", "", {}, 0},
    {"LeadingNul", "\0N:1;T8=x;"s, {}, 0},
};

class LoadText : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadText, FillsTheRowsOfItsLabels) {
    const LoadCase& given = GetParam();
    MeasurementTable table;
    const std::vector<int> reported = LoadReporting(given.text, 100, table);
    EXPECT_EQ(table.RowCount(), given.rowCount);
    // Goes over Rows() instead of RowCount(), so that an unclosed row is compared too and stray
    // cells in the remaining rows are noticed.
    for (std::size_t row = 0; row < table.Rows(); ++row) {
        EXPECT_EQ(RowCells(table, row), row < given.rows.size() ? given.rows[row] : Cells{})
            << "row " << row;
    }
    ASSERT_FALSE(reported.empty());
    // The closing 0 comes even when the text is empty or has no separator.
    EXPECT_EQ(reported.back(), 0);
}

INSTANTIATE_TEST_SUITE_P(MeasurementFile, LoadText, testing::ValuesIn(kLoadCases), CaseName());

TEST(MeasurementFile, BinaryGarbageWithoutLabelsFillsNothing) {
    std::string garbage;
    for (unsigned i = 0; i < 1 << 16; ++i) {
        const char byte = static_cast<char>((i * 131 + 7) % 256);
        // Every label begins with N or T, so replacing these two bytes keeps a label from arising
        // by chance.
        garbage.push_back(byte == 'N' || byte == 'T' ? ';' : byte);
    }
    MeasurementTable table;
    const LoadOutcome outcome = LoadMeasurementText(garbage, table, {});
    EXPECT_EQ(outcome.rowsRead, 0u);
    EXPECT_EQ(table.RowCount(), 0u);
    for (std::size_t row = 0; row < table.Rows(); ++row) ASSERT_EQ(RowCells(table, row), Cells{});
}

TEST(MeasurementFile, SavesTheFilledRowsAsCellTextsEachClosedBySeparator) {
    MeasurementTable table;
    ParsePending(DeviceRecord(1), table);
    RowUpdate sparse;
    sparse[0] = "N:2";
    // The literal is split so that C is not read as part of the hex escape.
    sparse[9] =
        "T8=\xB0"
        "C";
    table.StoreRecord(sparse);
    table.SetCell(2, 0, "N:3");  // past rowCount: not a measurement

    const std::string text = SerializeTable(table);
    std::string expected;
    for (const auto& cell : DeviceCells(1)) expected += cell + ";";
    expected +=
        "N:2;;;;;;;;;T8=\xB0"
        "C;";
    EXPECT_EQ(text, expected);
    // Two rows of ten cells: an empty cell gets its separator as well.
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 20);
}

// Cells that begin with their own label, end with the device's end mark and
// carry every byte value the file can hold in between, apart from the
// characters that start labels.
MeasurementTable RichTable(std::size_t rows) {
    // 252 byte values remain: 1 to 255 without the separator and the two letters that begin
    // labels. NUL is left out because it ends the text on loading.
    std::string values;
    for (int value = 1; value < 256; ++value) {
        if (value != ';' && value != 'N' && value != 'T')
            values.push_back(static_cast<char>(value));
    }
    MeasurementTable table;
    for (std::size_t row = 0; row < rows; ++row) {
        RowUpdate cells;
        std::string texts[kColumns];
        for (std::size_t column = 0; column < kColumns; ++column) {
            // The last column is always filled, because its label is what closes the row when the
            // text is loaded again.
            if (column != kLastColumn && (row + column) % 7 == 0)
                continue;  // some cells stay empty
            // The offset is at most 199 and the length at most 39, so substr stays within the 252
            // values and never returns fewer bytes than asked for. The final C keeps white space
            // taken from the values away from the cell's end, where loading would trim it.
            const std::size_t offset = (row * 13 + column * 29) % 200;
            texts[column] =
                std::string(recordLabels[column]) + values.substr(offset, row % 40) + "C";
            cells[column] = texts[column];
        }
        table.StoreFileRow(cells, true);
    }
    return table;
}

class MeasurementFileOnDisk : public TempFolder {};

TEST_F(MeasurementFileOnDisk, RoundTripsByteForByte) {
    const MeasurementTable saved = RichTable(500);
    const std::string text = SerializeTable(saved);
    // Exactly ten separators a row also shows that no cell text contains one, which would split
    // the cell on loading.
    ASSERT_EQ(std::count(text.begin(), text.end(), ';'), 10 * 500);
    ASSERT_TRUE(WriteFileReplacing(PathOf("pomiary.txt"), text).ok());

    const ReadResult read = ReadWholeFile(PathOf("pomiary.txt"));
    ASSERT_EQ(read.status, ReadStatus::Ok);
    // Comparing the bytes first tells a fault in writing or reading the file from one in parsing
    // it.
    ASSERT_EQ(read.bytes, text);
    MeasurementTable loaded;
    loaded.ClearForLoad();
    const LoadOutcome outcome = LoadMeasurementText(read.bytes, loaded, {});
    EXPECT_EQ(outcome.rowsRead, 500u);
    EXPECT_FALSE(outcome.rowsLimitReached);
    ASSERT_EQ(loaded.RowCount(), 500u);
    for (std::size_t row = 0; row < 500; ++row)
        ASSERT_EQ(RowCells(loaded, row), RowCells(saved, row)) << row;
    EXPECT_EQ(SerializeTable(loaded), text);
}

// A saved file that an editor has laid out in lines reads like the file it was, and saving
// what it read gives that file back byte for byte.
TEST(MeasurementFile, AFileLaidOutInLinesReadsLikeTheSavedOne) {
    // White space is added only in front of a cell or after a row, where trimming removes it.
    // Inside a cell it would be kept and the texts would differ.
    struct Layout {
        const char* name;
        std::string beforeCell;
        std::string afterRow;
    };
    const Layout layouts[] = {
        {"as saved", "", ""},
        {"a row per line, CR LF", "", "\r\n"},
        {"a row per line, LF", "", "\n"},
        {"a cell per line, indented", "\t", "\r\n"},
        {"a blank line between rows", " ", "\r\n\r\n"},
    };
    constexpr unsigned kRows = 30;
    MeasurementTable original;
    for (unsigned number = 1; number <= kRows; ++number)
        ParsePending(DeviceRecord(number), original);
    const std::string saved = SerializeTable(original);

    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::string edited;
        for (unsigned row = 0; row < kRows; ++row) {
            for (std::size_t column = 0; column < kColumns; ++column) {
                edited += layout.beforeCell + std::string(original.Cell(row, column)) + ";";
            }
            edited += layout.afterRow;
        }
        MeasurementTable loaded;
        const LoadOutcome outcome = LoadMeasurementText(edited, loaded, {});
        EXPECT_EQ(outcome.rowsRead, kRows);
        for (unsigned row = 0; row < kRows; ++row) {
            // Records were numbered from 1, rows count from 0.
            ASSERT_EQ(RowCells(loaded, row), DeviceCells(row + 1)) << "row " << row;
        }
        EXPECT_EQ(SerializeTable(loaded), saved);
    }
}

// Closing row 20 opens the next one for cells that may follow, so Rows() is one more than
// RowCount() and the extra row is empty.
TEST(MeasurementFile, LoadingTwentyRowsIntoTwentyLeavesOneEmptyRowMore) {
    std::string text;
    for (unsigned number = 0; number < 20; ++number) {
        for (const auto& cell : DeviceCells(number)) text += cell + ";";
    }
    MeasurementTable table;
    LoadMeasurementText(text, table, {});
    EXPECT_EQ(table.RowCount(), 20u);
    EXPECT_EQ(table.Rows(), 21u);
    EXPECT_EQ(RowCells(table, 19), DeviceCells(19));
    EXPECT_EQ(RowCells(table, 20), Cells{});
}

TEST(MeasurementFile, ProgressIsReportedWhenItsValueChangesAndEndsAtZero) {
    struct ProgressCase {
        std::string text;
        int range;
        std::vector<int> reported;
    };
    // 1000 separators move the value by a tenth of a percent each, so ten of them share one
    // report. The first piece gives 100 * 1 / 1000 = 0, and that 0 is reported too, which makes 0
    // to 100 and then the closing 0.
    std::vector<int> everyPercent;
    for (int value = 0; value <= 100; ++value) everyPercent.push_back(value);
    everyPercent.push_back(0);
    // Progress is the range times the bytes consumed, divided by the total and rounded down. In
    // the second case 5 and 10 of 14 bytes give 35 and 71; the tail has no separator and is never
    // consumed, so 100 is not reached.
    const ProgressCase cases[] = {
        {"aaaa;N:bb;cccc;T8=d;", 100, {25, 50, 75, 100, 0}},
        {"aaaa;bbbb;tail", 100, {35, 71, 0}},  // the ignored tail still counts in the total
        {std::string(1000, ';'), 100, everyPercent},
        {"no separator", 100, {0}},
    };
    for (const auto& given : cases) {
        MeasurementTable table;
        EXPECT_EQ(LoadReporting(given.text, given.range, table), given.reported)
            << given.text.substr(0, 20);
    }
}

// Every token raises the value by 100000 / 50000 = 2, so none goes unreported. An unsigned 32-bit
// product would wrap from token 42950 on, where 100000 * 42950 passes 4294967296, and the values
// would fall back.
TEST(MeasurementFile, ProgressProductNeedsMoreThan32Bits) {
    constexpr int kRange = 100000;
    constexpr std::size_t kTokens = 50000;  // kRange * kTokens is far above 2^32
    MeasurementTable table;
    const std::vector<int> reported = LoadReporting(std::string(kTokens, ';'), kRange, table);
    ASSERT_EQ(reported.size(), kTokens + 1);
    for (std::size_t token = 1; token <= kTokens; ++token) {
        ASSERT_EQ(reported[token - 1], static_cast<int>(2 * token)) << token;
    }
    EXPECT_EQ(reported.back(), 0);
}

TEST(MeasurementFile, TakesExactlyTheMostRowsWithoutReportingALimit) {
    std::string text;
    for (std::size_t row = 0; row < kMaxLoadRows; ++row) text += "T8=1;";
    // A piece without a label starts no further row, so it must not count as going over the limit.
    text += "no label;";
    MeasurementTable table;
    const LoadOutcome outcome = LoadMeasurementText(text, table, {});
    EXPECT_EQ(outcome.rowsRead, kMaxLoadRows);
    EXPECT_FALSE(outcome.rowsLimitReached);
    EXPECT_EQ(table.RowCount(), kMaxLoadRows);
    EXPECT_EQ(table.Rows(), kMaxLoadRows + 1);
}

// About nine tenths of the file holds pieces without a label and the rest one-cell rows, some
// 960,000 of them against a limit of 65534. Loading therefore has to get through all the useless
// bytes before it meets the limit.
TEST_F(MeasurementFileOnDisk, HundredMegabyteFileIsReadToItsEndAndCappedAtTheMostRows) {
    constexpr std::size_t kFileBytes = 100u << 20;
    constexpr std::size_t kBlockBytes = 1u << 20;
    const std::string unlabelled = "+ 21.7'C 12:00:01;";
    const std::string row = "T8=+ 21.7'C;";
    std::size_t unlabelledBytes = 0;
    {
        // The inner scope closes the stream, so its buffer is on disk before the file is read.
        std::ofstream out(PathOf("huge.txt"), std::ios::binary);
        std::string block;
        while (block.size() < kBlockBytes) block += unlabelled;
        while (unlabelledBytes + block.size() <= kFileBytes * 9 / 10) {
            out << block;
            unlabelledBytes += block.size();
        }
        block.clear();
        while (block.size() < kBlockBytes) block += row;
        // Counts on from the unlabelled bytes and writes whole blocks, so the file may end
        // slightly above kFileBytes.
        for (std::size_t written = unlabelledBytes; written < kFileBytes; written += block.size())
            out << block;
        ASSERT_TRUE(out.good());
    }
    const ReadResult read = ReadWholeFile(PathOf("huge.txt"));
    ASSERT_EQ(read.status, ReadStatus::Ok);
    ASSERT_GE(read.bytes.size(), kFileBytes);

    MeasurementTable table;
    std::vector<int> reported;
    const LoadOutcome outcome = LoadMeasurementText(
        read.bytes, table, {100, [&](int value) { reported.push_back(value); }});
    EXPECT_TRUE(outcome.rowsLimitReached);
    EXPECT_EQ(outcome.rowsRead, kMaxLoadRows);
    EXPECT_EQ(table.RowCount(), kMaxLoadRows);
    EXPECT_EQ(table.Cell(kMaxLoadRows - 1, kLastColumn), "T8=+ 21.7'C");
    // The row that went over the limit must not leave its cell behind in the spare row.
    EXPECT_EQ(table.Cell(kMaxLoadRows, kLastColumn), "");
    // The load stops at the first row beyond the limit, after every unlabelled byte.
    const std::size_t consumedAtStop = unlabelledBytes + (kMaxLoadRows + 1) * row.size();
    ASSERT_GE(reported.size(), 2u);
    // The value before the closing 0 is the one at the stop: 93324510 unlabelled bytes and 65535
    // rows of 12 bytes make 94110930 of 104858934, which rounds down to 89.
    EXPECT_EQ(reported[reported.size() - 2],
              static_cast<int>(100 * consumedAtStop / read.bytes.size()));
    EXPECT_EQ(reported.back(), 0);
}

}  // namespace
}  // namespace zek::measure::test

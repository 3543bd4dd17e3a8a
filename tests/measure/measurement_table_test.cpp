/*
 * Checks the measurement table as a grid that two writers fill and two ways of emptying shrink.
 * Tests build a table through FilledBy, which replays numbered device records through StoreRecord
 * or StoreFileRow, or write cells of a new one, then read the result back. The writers leave
 * different grids: after 25 records the parser's has 25 rows, while the file reader's has 26, the
 * last one empty. The version and the row stamps are checked as well, since they tell a reader of
 * the table what has changed.
 */
#include "measure/measurement_table.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <functional>
#include <string>

#include "table_rows.h"

namespace zek::measure::test {
namespace {

enum class Writer { Parser, FileReader };
enum class Emptying { Clear, LoadStart };

// A table with `filled` rows written the way `writer` writes them, so the
// grid has the shape that writer leaves.
MeasurementTable FilledBy(Writer writer, std::size_t filled) {
    // A new table already has 20 rows, so small counts do not grow it: 0 or 19 stored rows leave a
    // grid of 20.
    MeasurementTable table;
    for (std::size_t row = 0; row < filled; ++row) {
        const Cells cells = DeviceCells(static_cast<unsigned>(row));
        RowUpdate update;
        for (std::size_t column = 0; column < kColumns; ++column) update[column] = cells[column];
        if (writer == Writer::Parser) {
            table.StoreRecord(update);
        } else {
            table.StoreFileRow(update, true);
        }
    }
    return table;
}

void Empty(MeasurementTable& table, Emptying emptying) {
    if (emptying == Emptying::Clear) {
        table.ClearTable();
    } else {
        table.ClearForLoad();
    }
}

// rowCount is the number of rows filled, rowsBefore the grid size this leads to. They differ below
// 20 rows, where the initial grid is larger, and after the file reader, which keeps an empty row
// at the end.
struct ShrinkCase {
    Emptying emptying;
    Writer writer;
    std::size_t rowCount;
    std::size_t rowsBefore;
    std::size_t rowsAfter;
};

std::ostream& operator<<(std::ostream& out, const ShrinkCase& given) {
    return out << (given.emptying == Emptying::Clear ? "clear" : "load start") << " after "
               << (given.writer == Writer::Parser ? "parser" : "file reader") << ", rowCount "
               << given.rowCount << ", rows " << given.rowsBefore;
}

// The clear deletes rowCount - 19 rows from rowCount 20 on, the load start
// rowCount - 20 rows above rowCount 20.
const ShrinkCase kShrinkCases[] = {
    {Emptying::Clear, Writer::Parser, 0, 20, 20},
    {Emptying::Clear, Writer::Parser, 1, 20, 20},
    {Emptying::Clear, Writer::Parser, 19, 20, 20},
    {Emptying::Clear, Writer::Parser, 20, 20, 19},
    {Emptying::Clear, Writer::Parser, 25, 25, 19},
    {Emptying::Clear, Writer::FileReader, 19, 20, 20},
    {Emptying::Clear, Writer::FileReader, 20, 21, 20},
    {Emptying::Clear, Writer::FileReader, 25, 26, 20},
    {Emptying::LoadStart, Writer::Parser, 0, 20, 20},
    {Emptying::LoadStart, Writer::Parser, 19, 20, 20},
    {Emptying::LoadStart, Writer::Parser, 20, 20, 20},
    {Emptying::LoadStart, Writer::Parser, 21, 21, 20},
    {Emptying::LoadStart, Writer::Parser, 25, 25, 20},
    {Emptying::LoadStart, Writer::FileReader, 20, 21, 21},
    {Emptying::LoadStart, Writer::FileReader, 25, 26, 21},
};

class ShrinkRule : public testing::TestWithParam<ShrinkCase> {};

// With 25 filled rows the clear deletes 25 - 19 = 6, taking the parser's grid from 25 to 19 and
// the file reader's from 26 to 20. The load start deletes 5, which gives 20 and 21.
TEST_P(ShrinkRule, EmptiesEveryCellAndDeletesTheRowsOfItsRule) {
    const ShrinkCase& given = GetParam();
    MeasurementTable table = FilledBy(given.writer, given.rowCount);
    // Both figures are preconditions: had the filling left another shape, the sizes compared after
    // the emptying would prove nothing.
    ASSERT_EQ(table.RowCount(), given.rowCount);
    ASSERT_EQ(table.Rows(), given.rowsBefore);

    Empty(table, given.emptying);

    EXPECT_EQ(table.Rows(), given.rowsAfter);
    EXPECT_EQ(table.RowCount(), 0u);
    // Rows that survive the deletion held records too, so each is read back. RowCount being zero
    // does not show that their text is gone.
    for (std::size_t row = 0; row < table.Rows(); ++row) {
        ASSERT_EQ(RowCells(table, row), Cells{}) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShrinkRule, testing::ValuesIn(kShrinkCases));

// The figure covers the whole test program, not one table, so it is of use only as a difference
// between two readings.
std::size_t HeapBytesInUse() { return ::mallinfo2().uordblks; }

// An emptied table holds no more of the heap than a new one, whatever it held before: a full
// table's rows, or one cell of megabytes.
TEST(MeasurementTable, AnEmptiedTableGivesItsMemoryBack) {
    struct MemoryCase {
        const char* name;
        std::size_t rows;
        std::size_t longCellBytes;
        Emptying emptying;
    };
    const MemoryCase cases[] = {
        {"full table, clear", MeasurementTable::kMaxRows, 0, Emptying::Clear},
        {"full table, load start", MeasurementTable::kMaxRows, 0, Emptying::LoadStart},
        {"a 10 MB cell, load start", 20, 10 << 20, Emptying::LoadStart},
    };
    // A table's twenty empty rows take a few hundred bytes; a full one's row list a megabyte.
    constexpr std::size_t kEmptyTableBytes = 4096;
    for (const MemoryCase& given : cases) {
        SCOPED_TRACE(given.name);
        // Taken before the table exists, so that the difference below includes the table's initial
        // rows. The table of the previous case has been destroyed by then.
        const std::size_t before = HeapBytesInUse();
        MeasurementTable table = FilledBy(Writer::Parser, given.rows);
        // Row 3 lies within the 20 rows filled for this case; SetCell refuses a position outside
        // the grid.
        if (given.longCellBytes > 0) table.SetCell(3, 2, std::string(given.longCellBytes, '7'));
        // A filled table must raise the figure. If it does not, the allocator in use does not
        // report through mallinfo2, and the comparison below would have no meaning.
        if (HeapBytesInUse() <= before) GTEST_SKIP() << "the allocator does not tell its figures";

        Empty(table, given.emptying);
        EXPECT_LT(HeapBytesInUse() - before, kEmptyTableBytes);
    }
}

// The clear leaves 19 rows, one fewer than a new table has. Records 1 to 19 therefore go into rows
// 0 to 18 without growth, and the 20th is the first to add a row.
TEST(MeasurementTable, AfterAClearTheNextRecordFillsRowZeroAndTheGridGrowsOnlyAtItsEnd) {
    MeasurementTable table = FilledBy(Writer::Parser, 25);
    table.ClearTable();
    ASSERT_EQ(table.Rows(), 19u);

    RowUpdate record;
    record[0] = "N:1";
    for (std::size_t stored = 1; stored <= 19; ++stored) {
        table.StoreRecord(record);
        ASSERT_EQ(table.Rows(), 19u);
    }
    EXPECT_EQ(table.Cell(0, 0), "N:1");
    table.StoreRecord(record);
    EXPECT_EQ(table.Rows(), 20u);
    EXPECT_EQ(table.RowCount(), 20u);
}

TEST(MeasurementTable, KeepsEveryByteValueOfEveryCell) {
    MeasurementTable table;
    std::string allBytes;
    for (int value = 0; value < 256; ++value) allBytes.push_back(static_cast<char>(value));
    Cells expected;
    for (std::size_t column = 0; column < kColumns; ++column) {
        // Column 1 gets the 7 bytes from value 25 on, column 5 the 35 bytes from 125 on. For
        // column 9 substr stops at the end of the string and gives 31 bytes instead of 63.
        expected[column] =
            allBytes.substr(column * 25, column * 7);  // varied lengths, column 0 empty
        ASSERT_TRUE(table.SetCell(3, column, expected[column]));
    }
    EXPECT_EQ(RowCells(table, 3), expected);

    // Growing and shrinking a middle cell leaves its neighbours as they were.
    for (const std::string& middle : {allBytes, std::string("x"), std::string()}) {
        // Column 5 goes from 35 bytes to 256, then to 1 and to none. The 256-byte text also brings
        // in the values that the slices above leave out, zero among them.
        ASSERT_TRUE(table.SetCell(3, 5, middle));
        expected[5] = middle;
        ASSERT_EQ(RowCells(table, 3), expected);
    }
    EXPECT_EQ(RowCells(table, 2), Cells{});
    EXPECT_EQ(RowCells(table, 4), Cells{});
}

TEST(MeasurementTable, UpdateMayTakeItsBytesFromTheSameRow) {
    MeasurementTable table;
    table.SetCell(0, 2, "T1=+ 21.7'C");
    table.SetCell(0, 9, "T8=+ 22.4'C");
    RowUpdate swap;
    // Each new text is read from the cell that the other one replaces. If the update refers to the
    // table's own bytes, writing column 2 before those of column 9's new text are secured would
    // put T8 into both cells.
    swap[2] = table.Cell(0, 9);
    swap[9] = table.Cell(0, 2);
    table.UpdateRow(0, swap);
    EXPECT_EQ(table.Cell(0, 2), "T8=+ 22.4'C");
    EXPECT_EQ(table.Cell(0, 9), "T1=+ 21.7'C");
}

TEST(MeasurementTable, PositionsOutsideTheGridReadEmptyAndAreNotWritten) {
    MeasurementTable table;
    table.SetCell(19, 9, "T8=1C");
    // A refused write must leave the version alone, or readers would take it for a change.
    const auto version = table.Version();
    EXPECT_FALSE(table.SetCell(20, 0, "N:1"));
    EXPECT_FALSE(table.SetCell(0, kColumns, "N:1"));
    EXPECT_EQ(table.Version(), version);
    EXPECT_EQ(table.Cell(20, 0), "");
    EXPECT_EQ(table.Cell(19, kColumns), "");
    EXPECT_EQ(table.Cell(19, 9), "T8=1C");
    // The count is cut to the rows that exist: from row 15 of 20 only 5 can go. The next call
    // starts just past the last row and deletes nothing.
    table.DeleteRows(15, 100);
    EXPECT_EQ(table.Rows(), 15u);
    table.DeleteRows(15, 1);
    EXPECT_EQ(table.Rows(), 15u);
}

// Readers that keep per-row copies (the chart's values) rely on the stamps to re-read only
// what changed, and on deleted rows taking their stamps with them.
TEST(MeasurementTable, RowStampsFollowWritesDeletionsAndClears) {
    MeasurementTable table = FilledBy(Writer::Parser, 25);
    EXPECT_NE(table.RowStamp(3), table.RowStamp(4));
    // Each stored record takes the next stamp, so row 24, written by the 25th record, has the
    // empty stamp plus 25.
    EXPECT_EQ(table.RowStamp(24), MeasurementTable::kEmptyRowStamp + 25);

    const auto before = table.RowStamp(6);
    table.SetCell(6, 2, "T1=+ 1.0'C");
    EXPECT_NE(table.RowStamp(6), before);
    EXPECT_NE(table.RowStamp(6), table.RowStamp(7));

    const auto movedStamp = table.RowStamp(10);
    // Four rows leave the top, so the former row 10 is now row 6 and must still have the stamp it
    // had there.
    table.DeleteRows(0, 4);
    EXPECT_EQ(table.RowStamp(6), movedStamp);

    table.ClearTable();
    for (std::size_t row = 0; row < table.Rows(); ++row) {
        EXPECT_EQ(table.RowStamp(row), MeasurementTable::kEmptyRowStamp);
    }
    EXPECT_EQ(table.RowStamp(table.Rows() + 5), MeasurementTable::kEmptyRowStamp);
}

TEST(MeasurementTable, EveryModificationChangesTheVersion) {
    RowUpdate cells;
    cells[9] = "T8=1C";
    const std::pair<const char*, std::function<void(MeasurementTable&)>> modifications[] = {
        {"SetCell", [](MeasurementTable& table) { table.SetCell(0, 0, "N:1"); }},
        {"UpdateRow", [&](MeasurementTable& table) { table.UpdateRow(1, cells); }},
        {"AppendRows", [](MeasurementTable& table) { table.AppendRows(1); }},
        {"DeleteRows", [](MeasurementTable& table) { table.DeleteRows(0, 1); }},
        {"ClearCells", [](MeasurementTable& table) { table.ClearCells(); }},
        {"StoreRecord", [&](MeasurementTable& table) { table.StoreRecord(cells); }},
        {"StoreFileRow", [&](MeasurementTable& table) { table.StoreFileRow(cells, false); }},
        {"ClearTable", [](MeasurementTable& table) { table.ClearTable(); }},
        {"ClearForLoad", [](MeasurementTable& table) { table.ClearForLoad(); }},
    };
    // One table goes through all the modifications in turn, so each meets what the earlier ones
    // left. ClearForLoad runs on a table just cleared and must change the version even so.
    MeasurementTable table;
    for (const auto& [name, modify] : modifications) {
        const auto before = table.Version();
        modify(table);
        EXPECT_NE(table.Version(), before) << name;
    }
}

}  // namespace
}  // namespace zek::measure::test

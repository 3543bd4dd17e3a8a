// LibreOffice Calc opens the CSV export as a Polish spreadsheet would: ';' between fields, '"'
// around text, UTF-8, language 1045. One conversion to flat ODF shows how every cell was taken.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/temperature_profile.h"
#include "emulator/thermometer_record.h"
#include "flat_ods.h"
#include "measure/csv_export.h"
#include "measure/record_labels.h"
#include "measure/record_parser.h"
#include "measure/whole_file.h"
#include "support/scratch_folder.h"

// Fills a table from emulated thermometer records, plants a few awkward cells in it, exports it as
// CSV and has LibreOffice convert that file to flat ODF, then compares the sheet with the table
// and the readings. The readings are kept beside the table because they are the expected numbers,
// so the sheet is not judged by the export alone. Each step needs the file the one before it
// wrote, so a failed step ends the test.
extern char** environ;

namespace zek::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kRecords = 400;
// The conversion ends long before this, even on a busy machine's first start of LibreOffice;
// the test's own limit (tests/spreadsheet/CMakeLists.txt) is longer.
constexpr const char* kConversionLimitSeconds = "200";
constexpr std::size_t kFirstSensorColumn = 2;

// The cells a hand-edited file could bring, put into the emulator's rows.
struct HandMadeCell {
    // Counted without the header, so table row 10 is row 11 of the sheet.
    std::size_t row;
    std::size_t column;
    const char* text;
};
constexpr HandMadeCell kHandMadeCells[] = {
    {10, 4, "=1+1"}, {11, 5, "T4=\"21,6\";x\xB0"}, {12, 0, "@SUM(1)"}};

bool IsHandMade(std::size_t row, std::size_t column) {
    for (const HandMadeCell& cell : kHandMadeCells) {
        if (cell.row == row && cell.column == column) return true;
    }
    return false;
}

// The table as the thermometer emulator fills it, with sensors now and then without a
// reading, and the readings it sent.
struct EmulatorTable {
    measure::MeasurementTable table;
    std::vector<emu::SensorReadings> readings;

    EmulatorTable() {
        const emu::SensorProfiles profiles = emu::DefaultProfiles(emu::kDefaultSeed);
        for (std::uint64_t sequence = 1; sequence <= kRecords; ++sequence) {
            emu::RecordContent record{sequence, std::chrono::seconds(sequence * 2),
                                      emu::ReadingsAt(profiles, sequence, emu::kDefaultSeed)};
            // Sequences 7, 14 and so on up to 399 lose one reading each, 57 in all. It is removed
            // before the record is formatted and stored, so the table and `readings` agree on the
            // gap.
            if (sequence % 7 == 0) record.readings[sequence % emu::kSensorCount].reset();
            measure::ParsePending(emu::FormatRecord(record), table);
            readings.push_back(record.readings);
        }
        for (const HandMadeCell& cell : kHandMadeCells) table.SetCell(cell.row, cell.column, cell.text);
    }
};

// The number the emulator writes for a reading: one decimal.
double AsSent(double reading) { return std::round(reading * 10.0) / 10.0; }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The whole value has to be read: "21.6x" stops before the x and gives nothing. from_chars ignores
// the locale, which suits the decimal point that ODF uses in its values.
std::optional<double> NumberOf(const SheetCell& cell) {
    double number = 0.0;
    const char* end = cell.value.data() + cell.value.size();
    if (cell.valueType != "float" || std::from_chars(cell.value.data(), end, number).ptr != end) {
        return std::nullopt;
    }
    return number;
}

// Runs LibreOffice with its profile, home and temporary files inside `scratch`; returns its
// exit status, or -1 when it could not start. `timeout` ends it, and what it started, when it
// hangs.
int ConvertToFlatOds(const fs::path& csv, const fs::path& scratch) {
    // A profile of its own keeps the run apart from the user's settings and from a LibreOffice
    // already open.
    const std::string profile = "-env:UserInstallation=file://" + (scratch / "profile").string();
    const std::string outDir = (scratch / "out").string();
    const std::string input = csv.string();
    // 59 and 34 are the character codes of ';' and '"', 76 is UTF-8 and 1045 the language. After
    // 200 seconds `timeout` ends soffice and exits with 124, which the test sees as a failed
    // conversion; a soffice still alive 5 seconds later is killed.
    std::vector<std::string> arguments = {
        "timeout", "--kill-after=5", kConversionLimitSeconds, "soffice", profile,
        "--headless", "--norestore", "--infilter=CSV:59,34,76,1,,1045", "--convert-to", "fods",
        "--outdir", outDir, input};
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        // Drops the inherited HOME and TMPDIR, or the new ones would be second entries of the same
        // name and a lookup could find the old value. The '=' in the prefix keeps names such as
        // HOMEPAGE.
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("TMPDIR=", 0) != 0) {
            environment.emplace_back(entry);
        }
    }
    fs::create_directory(scratch / "home");
    environment.push_back("HOME=" + (scratch / "home").string());
    environment.push_back("TMPDIR=" + scratch.string());

    std::vector<char*> argv;
    // The pointers lead into `arguments` and `environment`, so neither may change before the
    // spawn; both arrays end with a null pointer.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, "timeout", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // -1 also stands for an end by signal, which leaves no exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SpreadsheetImport, EveryTemperatureIsANumberEqualToTheTables) {
    const EmulatorTable emulator;
    const measure::MeasurementTable& table = emulator.table;
    ASSERT_EQ(table.RowCount(), kRecords);
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const fs::path csv = scratch.path() / "pomiary.csv";
    ASSERT_TRUE(measure::WriteFileReplacing(csv.string(), measure::SerializeTableAsCsv(table)).ok());

    ASSERT_EQ(ConvertToFlatOds(csv, scratch.path()), 0)
        << "soffice from libreoffice-calc-nogui (tools/dev/test.sh installs it)";
    const std::vector<SheetRow> rows = ReadFirstSheet(ReadAll(scratch.path() / "out" / "pomiary.fods"));

    ASSERT_EQ(rows.size(), 1 + kRecords) << "the header and every row";
    ASSERT_EQ(rows[0].size(), measure::kColumns);
    EXPECT_EQ(rows[0][0].text, "numer");
    // The literal is split before the C, a hex digit that would otherwise join the \xB0 escape.
    EXPECT_EQ(rows[0][9].text, "czujnik8 [\xC2\xB0" "C]");

    std::size_t numbers = 0;
    for (std::size_t row = 0; row < kRecords; ++row) {
        const SheetRow& cells = rows[1 + row];
        SCOPED_TRACE("table row " + std::to_string(row));
        for (const SheetCell& cell : cells) EXPECT_TRUE(cell.formula.empty()) << cell.formula;
        ASSERT_GE(cells.size(), measure::kLastColumn) << "a row may end with empty cells";

        if (!IsHandMade(row, 0)) {
            // Sequences start at 1, so table row 0 holds record 1. A cell that is no number gives
            // an empty optional, which equals no number.
            EXPECT_EQ(NumberOf(cells[0]), emu::RecordNumber(row + 1));
        }
        const std::string_view time = table.Cell(row, 1);
        EXPECT_EQ(cells[1].valueType, "time");
        EXPECT_EQ(cells[1].text, time.substr(5));

        for (std::size_t column = kFirstSensorColumn; column < measure::kColumns; ++column) {
            const SheetCell empty;
            const SheetCell& sheet = column < cells.size() ? cells[column] : empty;
            const std::optional<double>& reading =
                emulator.readings[row][column - kFirstSensorColumn];
            SCOPED_TRACE(std::string(table.Cell(row, column)));
            if (IsHandMade(row, column)) {
                EXPECT_EQ(sheet.valueType, "string");
            } else if (reading) {
                // A reading of 21.64 is sent as 21.6, and the comparison can be exact because both
                // sides are the double nearest to that decimal.
                EXPECT_EQ(NumberOf(sheet), AsSent(*reading));
                ++numbers;
            } else {
                EXPECT_TRUE(sheet.valueType.empty());
            }
        }
    }
    // Without this floor of 2800 the loop would also pass if hardly any reading had arrived.
    EXPECT_GT(numbers, kRecords * 7) << "the emulator's readings are nearly all numbers";
    // Entities stand undecoded, so &apos; is the quote put before '=' and '@'. The third cell
    // starts with a T and gets none; its quotes and semicolon stay inside one field, and the byte
    // B0 arrives as the UTF-8 pair C2 B0.
    EXPECT_EQ(rows[11][4].text, "&apos;=1+1");
    EXPECT_EQ(rows[13][0].text, "&apos;@SUM(1)");
    EXPECT_EQ(rows[12][5].text, "T4=&quot;21,6&quot;;x\xC2\xB0");
}

}  // namespace
}  // namespace zek::test

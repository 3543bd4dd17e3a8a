// Journey: the user takes a series of measurements, saves them, clears the table and loads
// the file back.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/grid.h>

#include "emulator_device.h"
#include "gui/dialog_expectations.h"
#include "journey_fixture.h"
#include "record_oracle.h"
#include "support/scoped_ports.h"
#include "support/scratch_folder.h"
#include "table_rows.h"

namespace {

using namespace zek::test;
using zek::program::state;

// Each row is triggered and awaited by itself, so this count also sets how many records the oracle
// has to match.
constexpr std::size_t kRecords = 12;
// Eight entries, one per sensor, mixing signs, a three-digit reading (100.5) and one that rounds
// to zero (-0.04).
constexpr const char* kProfile =
    "sine:20:10:12,sine:-5:3:7,ramp:0:-0.7,const:100.5,noise:40:20,const:-0.04,ramp:-99:9,"
    "sine:0:0.3:5";
constexpr const char* kClearQuestion = "Czy usunąć z tabeli wyniki dotychczasowych pomiarów?";
constexpr const char* kLoadQuestion =
    "Odczyt pliku spowoduje przerwanie bieżących pomiarów\n"
    "i usunięcie dotychczasowych wyników. Czy kontynuować?";

// Only text closed by a semicolon counts: "a;;b;" gives "a", "" and "b", while "a;b" gives just
// "a". The test therefore checks the file's last character separately.
std::vector<std::string> Tokens(const std::string& file) {
    std::vector<std::string> tokens;
    for (std::size_t from = 0, end; (end = file.find(';', from)) != std::string::npos;
         from = end + 1) {
        tokens.push_back(file.substr(from, end - from));
    }
    return tokens;
}

using FileRoundTrip = Journey;

TEST_F(FileRoundTrip, SaveClearLoadGivesBackTheSameTable) {
    const RecordOracle oracle(kProfile);
    ASSERT_TRUE(oracle.ok());
    EmulatorDevice thermometer(oracle.EmulatorOptions());
    ASSERT_TRUE(thermometer.ok());
    ScopedPorts ports(thermometer.path());
    ASSERT_TRUE(SearchFinds("COM1  OK"));
    // WaitForRows is content with more rows than asked for; the exact count after the loop catches
    // a trigger that gave two.
    for (std::size_t rows = 1; rows <= kRecords; ++rows) {
        Click(zek::ui::kToolTrigger);
        ASSERT_TRUE(WaitForRows(rows));
    }
    const std::vector<Row> measured = TableRows();
    ASSERT_EQ(measured.size(), kRecords);
    // IsRecord moves this up to the second it matched, so a later row cannot carry an earlier
    // time.
    std::chrono::seconds earliest{0};
    for (std::size_t r = 0; r < measured.size(); ++r) {
        // The probe took record 1.
        EXPECT_TRUE(oracle.IsRecord(measured[r], r + 2, earliest, thermometer.LatestRecordTime()));
    }

    ScratchFolder folder;
    const std::filesystem::path path = folder.path() / "pomiary.txt";
    // One click on save opens two dialogs, answered in this order: the folder, then the file name.
    wxTEST_DIALOG(Click(zek::ui::kToolSave), wxExpectModal<wxDirDialog>(WxPath(folder.path())),
                  ExpectFileDialog(WxPath(path)));
    const std::string file = ReadFileBytes(path);
    const std::vector<std::string> tokens = Tokens(file);
    using zek::measure::kColumns;
    // Fatal on a mismatch, because the loop below uses the token index to reach into the measured
    // rows.
    ASSERT_EQ(tokens.size(), kColumns * kRecords);
    EXPECT_EQ(file.back(), ';');
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // With ten columns, token 23 is row 2, column 3.
        EXPECT_EQ(tokens[i], measured[i / kColumns][i % kColumns]) << "token " << i;
    }

    wxTEST_DIALOG(Click(zek::ui::kToolRefresh), ExpectMessage(wxID_YES, kClearQuestion, "Pytanie"));
    // Store and grid are both checked empty, so the rows compared after loading can only come from
    // the file.
    EXPECT_EQ(state().table.RowCount(), 0u);
    EXPECT_TRUE(state().measurementGrid->GetCellValue(0, 0).empty());

    wxTEST_DIALOG(Click(zek::ui::kToolLoad), ExpectMessage(wxID_YES, kLoadQuestion, "Pytanie"),
                  ExpectFileDialog(WxPath(path)));
    EXPECT_EQ(state().link.linkActive.load(), 0) << "loading ended the measuring";
    const std::vector<Row> loaded = TableRows();
    EXPECT_EQ(loaded, measured);
    for (std::size_t r = 0; r < loaded.size(); ++r) {
        // The grid is held against the rows measured before the save, not against the loaded
        // table.
        EXPECT_TRUE(GridShows(static_cast<int>(r), measured[r])) << "row " << r;
    }

    KeepScreenshot(CaptureWindow(frame), "file-round-trip");
}

}  // namespace

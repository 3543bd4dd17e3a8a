// Journey: the thermometer streams at the full line rate for a minute, and halfway through the
// user saves the table, taking their time in the file dialog.

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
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

constexpr std::chrono::seconds kStreamTime{60};
// 19200 baud, ten bits on the line for every byte.
constexpr std::uint64_t kLineBytesPerSecond = 1920;
constexpr std::chrono::seconds kDialogOpen{5};
// Curves that move with every record, through both signs and one- and two-digit readings.
constexpr const char* kProfile =
    "sine:20:10:97,ramp:-5:0.05,noise:15:3,sine:0:9.5:31:7,const:-0.04,ramp:30:-0.05,"
    "sine:10:5:200,noise:-20:0.5";

// How many whole records the line carries in `time`.
std::uint64_t RecordsFilling(const RecordOracle& oracle, std::chrono::seconds time) {
    const std::uint64_t lineBytes = static_cast<std::uint64_t>(time.count()) * kLineBytesPerSecond;
    std::uint64_t records = 0;
    for (std::uint64_t bytes = oracle.RecordBytes(1); bytes <= lineBytes;
         bytes += oracle.RecordBytes(records + 1)) {
        ++records;
    }
    return records;
}

using FullRateStream = Journey;

TEST_F(FullRateStream, AMinuteAtLineRateWithASlowSaveLosesNothing) {
    const RecordOracle oracle(kProfile);
    ASSERT_TRUE(oracle.ok());
    const std::uint64_t count = RecordsFilling(oracle, kStreamTime);
    std::vector<std::string> options = oracle.EmulatorOptions();
    options.insert(options.end(), {"--full-rate", "--count", std::to_string(count)});
    const Clock::time_point started = Clock::now();
    EmulatorDevice thermometer(options);
    ASSERT_TRUE(thermometer.ok());
    ScopedPorts ports(thermometer.path());
    ASSERT_TRUE(SearchFinds("COM1  OK"));

    ASSERT_TRUE(PumpUntil([&] { return LastSequence().value_or(0) >= count / 2; }, kStreamTime));
    const std::vector<Row> atSave = TableRows();
    ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "pomiary.txt";
    std::size_t rowsWhenAnswered = 0;
    const auto userTakesTheirTime = [&rowsWhenAnswered] {
        PumpFor(kDialogOpen);
        rowsWhenAnswered = state().table.RowCount();
    };
    wxTEST_DIALOG(Click(zek::ui::kToolSave), wxExpectModal<wxDirDialog>(WxPath(folder.path())),
                  ExpectFileDialog(WxPath(file), wxID_OK, userTakesTheirTime));
    EXPECT_GT(rowsWhenAnswered, atSave.size()) << "records arrived while the dialog was open";
    EXPECT_EQ(ReadFileBytes(file), FileText(atSave))
        << "the file holds the table as it stood when the save began";

    ASSERT_TRUE(PumpUntil([&] { return LastSequence() == count; }, kStreamTime))
        << "the last record, " << count << ", never arrived; the table ends at "
        << LastSequence().value_or(0);
    const std::chrono::seconds latest = thermometer.LatestRecordTime();
    const auto streamTook = Clock::now() - started;
    Report("stream_ms", std::chrono::duration_cast<std::chrono::milliseconds>(streamTook).count());
    const std::optional<int> exit = thermometer.process().WaitForExit(kWaitLimit);
    EXPECT_TRUE(exit && WIFEXITED(*exit) && WEXITSTATUS(*exit) == 0);
    PumpFor(kQuietWindow);  // a record doubled at the end would show up now

    const std::vector<Row> rows = TableRows();
    ASSERT_FALSE(rows.empty());
    // The records sent before the link came up went into a port nobody held yet. If the link
    // came up in the middle of a record, the first row holds that record's sensor fields.
    std::size_t first = 0;
    if (!SequenceOf(rows[0])) {
        ASSERT_GE(rows.size(), 2u);
        ASSERT_TRUE(SequenceOf(rows[1]).has_value());
        EXPECT_TRUE(oracle.IsRecordTail(rows[0], *SequenceOf(rows[1]) - 1));
        first = 1;
    }
    const std::uint64_t firstSequence = *SequenceOf(rows[first]);
    Report("records_sent", static_cast<long long>(count));
    Report("first_record_in_table", static_cast<long long>(firstSequence));
    Report("rows", static_cast<long long>(rows.size()));

    std::chrono::seconds earliest{0};
    for (std::size_t r = first; r < rows.size(); ++r) {
        const std::uint64_t sequence = firstSequence + (r - first);
        ASSERT_EQ(SequenceOf(rows[r]), sequence) << "row " << r << ": a record lost or doubled";
        ASSERT_TRUE(oracle.IsRecord(rows[r], sequence, earliest, latest)) << "row " << r;
    }
    EXPECT_EQ(rows.size() - first, count - firstSequence + 1);
    EXPECT_TRUE(std::equal(atSave.begin(), atSave.end(), rows.begin()))
        << "the rows saved are the table's first rows, untouched";
    const int lastRow = static_cast<int>(rows.size()) - 1;
    EXPECT_TRUE(GridShows(lastRow, rows.back()));

    state().measurementGrid->MakeCellVisible(lastRow, 0);
    KeepScreenshot(CaptureWindow(frame), "full-rate-stream");
}

}  // namespace

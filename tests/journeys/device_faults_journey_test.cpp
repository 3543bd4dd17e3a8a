// Journeys through faults of the device and of its surroundings: the thermometer vanishes and
// comes back, another program holds a port, the user closes the window while records stream.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/record_text.h"
#include "e2e/slave_terminal.h"
#include "emulator_device.h"
#include "journey_fixture.h"
#include "port_holder.h"
#include "record_oracle.h"
#include "support/scoped_ports.h"
#include "support/scratch_folder.h"
#include "table_rows.h"

namespace {

using namespace zek::test;
using zek::program::state;

constexpr const char* kProfile =
    "sine:20:5:30,ramp:-3:0.1,const:36.6,noise:10:1,sine:0:2:9,const:-7.5,ramp:50:-0.2,"
    "sine:-20:1:4";

// The thermometer of the vanishing journey is unplugged after this record, and plugged in
// again this many milliseconds later.
constexpr std::uint64_t kVanishAfter = 15;
constexpr const char* kReturnAfterMs = "1500";

// Each row is a record the emulator sent, later than the one before it.
void ExpectRecordsInOrder(const RecordOracle& oracle, const std::vector<Row>& rows,
                          std::chrono::seconds latest) {
    std::uint64_t previous = 0;
    std::chrono::seconds earliest{0};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::optional<std::uint64_t> sequence = SequenceOf(rows[r]);
        ASSERT_TRUE(sequence.has_value()) << "row " << r;
        EXPECT_GT(*sequence, previous) << "row " << r;
        EXPECT_TRUE(oracle.IsRecord(rows[r], *sequence, earliest, latest)) << "row " << r;
        previous = *sequence;
    }
}

using DeviceFaults = Journey;

TEST_F(DeviceFaults, TheThermometerVanishesMidStreamAndIsFoundAgain) {
    const RecordOracle oracle(kProfile);
    ASSERT_TRUE(oracle.ok());
    ScratchFolder folder;
    const std::string link = (folder.path() / "termometr").string();
    std::vector<std::string> options = oracle.EmulatorOptions();
    options.insert(options.end(),
                   {"--interval", "100", "--vanish-after", std::to_string(kVanishAfter),
                    "--return-after", kReturnAfterMs, "--link", link});
    EmulatorDevice thermometer(options);
    ASSERT_TRUE(thermometer.ok());
    ScopedPorts ports(link);
    ASSERT_TRUE(SearchFinds("COM1  OK"));

    ASSERT_TRUE(PumpUntil([] { return LastSequence() == kVanishAfter; }, kWaitLimit));
    const std::vector<Row> beforeVanishing = TableRows();
    ASSERT_TRUE(PumpUntil([&] { return !std::filesystem::exists(link); }, kWaitLimit))
        << "the device did not vanish";
    EXPECT_TRUE(Responds()) << "the window hangs while the device is gone";
    EXPECT_EQ(TableRows(), beforeVanishing) << "every row received so far is kept";

    ASSERT_TRUE(PumpUntil([&] { return thermometer.CameBack(); }, 2 * kWaitLimit));
    ASSERT_TRUE(SearchFinds("COM1  OK"));
    ASSERT_TRUE(WaitForRows(beforeVanishing.size() + 3)) << "no records after the return";

    const std::vector<Row> rows = TableRows();
    ASSERT_TRUE(std::equal(beforeVanishing.begin(), beforeVanishing.end(), rows.begin()));
    Report("rows_before_vanishing", static_cast<long long>(beforeVanishing.size()));
    Report("rows_after_return", static_cast<long long>(rows.size() - beforeVanishing.size()));
    // Records went by while the link was down, so only the order is certain; the numbers
    // before the vanishing are a run without gaps.
    const std::chrono::seconds latest = thermometer.LatestRecordTime();
    ExpectRecordsInOrder(oracle, rows, latest);
    for (std::size_t r = 0; r < beforeVanishing.size(); ++r) {
        EXPECT_EQ(SequenceOf(rows[r]), kVanishAfter - beforeVanishing.size() + 1 + r);
    }

    KeepScreenshot(CaptureWindow(frame), "device-came-back");
}

TEST_F(DeviceFaults, APortHeldByAnotherProgramIsPassedOver) {
    const RecordOracle heldOracle("const:11.1,const:11.1,const:11.1,const:11.1");
    const RecordOracle freeOracle(kProfile);
    ASSERT_TRUE(heldOracle.ok());
    ASSERT_TRUE(freeOracle.ok());
    // Both would answer the probe; the first is held by another program.
    EmulatorDevice held(heldOracle.EmulatorOptions());
    EmulatorDevice thermometer(freeOracle.EmulatorOptions());
    ASSERT_TRUE(held.ok());
    ASSERT_TRUE(thermometer.ok());
    {
        PortHolder otherProgram(held.path());
        ASSERT_TRUE(otherProgram.holds());
        ScopedPorts ports(held.path() + ":" + thermometer.path());

        ASSERT_TRUE(SearchFinds("COM2  OK"));
        Click(zek::ui::kToolTrigger);
        ASSERT_TRUE(WaitForRows(1));
        const std::vector<Row> rows = TableRows();
        std::chrono::seconds earliest{0};
        EXPECT_TRUE(freeOracle.IsRecord(rows[0], 2, earliest, thermometer.LatestRecordTime()))
            << "the row comes from COM2";
    }
    // Asked now, the held device answers with its first record: the search never probed it.
    SlaveTerminal port(held.path());
    ASSERT_TRUE(port.ok());
    ASSERT_TRUE(port.Send(">T"));
    const std::string answer =
        port.ReadUntil([](const std::string& text) { return CountRecords(text) >= 1; }, kWaitLimit);
    EXPECT_EQ(RecordNumberOf(answer), 1u) << answer;
}

TEST_F(DeviceFaults, ClosingTheWindowWhileRecordsStreamEndsTheWorkerAndFreesThePort) {
    constexpr std::size_t kRowsBeforeClosing = 20;
    const RecordOracle oracle(kProfile);
    ASSERT_TRUE(oracle.ok());
    std::vector<std::string> options = oracle.EmulatorOptions();
    options.push_back("--full-rate");
    EmulatorDevice thermometer(options);
    ASSERT_TRUE(thermometer.ok());
    ScopedPorts ports(thermometer.path());
    ASSERT_TRUE(SearchFinds("COM1  OK"));
    ASSERT_TRUE(WaitForRows(kRowsBeforeClosing));

    const Clock::time_point closing = Clock::now();
    frame->Close();
    const auto closeTook =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closing);
    frame = nullptr;  // destroyed by its own close
    Report("close_ms", closeTook.count());
    // The close returns only once the worker has ended and its thread is gone.
    EXPECT_FALSE(state().link.gate.AnyWorkerRunning()) << "the worker outlived the window";
    EXPECT_EQ(state().link.linkActive.load(), 0);
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));

    PortHolder nextProgram(thermometer.path());
    EXPECT_TRUE(nextProgram.holds()) << "the port is still locked";
    EXPECT_FALSE(nextProgram.FindsExclusiveMode()) << "the port is left in exclusive mode";
}

}  // namespace

// The search and trigger commands against a thermometer on a pseudo-terminal.

#include <string>

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "fake_thermometer.h"
#include "gui_test_support.h"
#include "program/program_state.h"
#include "serial/ccomm.h"
#include "support/scoped_ports.h"
#include "ui/control_ids.h"

namespace {

using zek::program::state;
using zek::test::ClickTool;
using zek::test::FakeThermometer;
using zek::test::PumpUntil;
using zek::test::ScopedPorts;

// Drives the search and trigger tools by simulated clicks and compares the status field, the link
// state, the table and the grid with what a fake thermometer sent. ScopedPorts decides which COM
// numbers exist, and has to be set up before the search click. Most effects arrive through events,
// so the tests pump until a condition holds before they read rows. The last two tests build their
// own window, because they need a different start from the fixture's.
wxString StatusText() { return state().comStatusCtrl->GetValue(); }

// Cuts one cell's text out of a raw record, label included. With "N:1 Time:" the labels stand at 0
// and 4, so the end is 3 and the cell is "N:1"; the subtraction drops the separator. Without a
// next label the cut runs through the first 'C' after the label, so "T8=21.5C" is kept whole. Both
// labels must occur in the record.
wxString ExpectedCell(const std::string& record, const char* label, const char* nextLabel) {
    const std::size_t start = record.find(label);
    const std::size_t end = nextLabel ? record.find(nextLabel) - 1 : record.find('C', start) + 1;
    return wxString::From8BitData(record.data() + start, end - start).Trim(true);
}

class LinkCommands : public zek::test::MainWindowTest<> {};

TEST_F(LinkCommands, SearchFindsTheThermometerAndATriggerFillsOneRow) {
    FakeThermometer device;
    ScopedPorts ports("::" + device.path());  // COM1, COM2 absent; the device is COM3
    ClickTool(frame, zek::ui::kToolSearch);
    EXPECT_EQ(StatusText(), "COM3  OK");
    EXPECT_EQ(state().link.comPortNumber, 3);
    ASSERT_TRUE(PumpUntil([] { return state().link.linkActive.load() == 1; }));
    EXPECT_TRUE(state().rxTimer->IsRunning());
    EXPECT_EQ(state().table.RowCount(), 0u) << "the probe's reply is not a measurement";

    ClickTool(frame, zek::ui::kToolTrigger);
    ASSERT_TRUE(PumpUntil([] { return state().table.RowCount() == 1; }));
    EXPECT_EQ(device.TriggersSeen(), 1);
    // The probe's reply was sent earlier, so the last record sent is the trigger's answer.
    const std::string record = device.Sent().back();
    const char* labels[] = {"N:", "Time:", "T1=", "T2=", "T3=", "T4=", "T5=", "T6=", "T7=", "T8="};
    // Columns 0 to 8 end where the next label begins; column 9 has none after it and ends at its
    // 'C'.
    for (int col = 0; col < 10; ++col) {
        EXPECT_EQ(state().measurementGrid->GetCellValue(0, col),
                  ExpectedCell(record, labels[col], col < 9 ? labels[col + 1] : nullptr))
            << "column " << col;
    }
}

TEST_F(LinkCommands, UnaskedRecordsArriveInOrder) {
    FakeThermometer device;
    ScopedPorts ports(device.path());
    ClickTool(frame, zek::ui::kToolSearch);
    ASSERT_TRUE(PumpUntil([] { return state().link.linkActive.load() == 1; }));
    for (int i = 0; i < 5; ++i) device.SendUnasked();
    ASSERT_TRUE(PumpUntil([] { return state().table.RowCount() == 5; }));
    const auto sent = device.Sent();  // the probe's answer first, then the five
    // Row 0 is compared with sent[1] and row 4 with sent[5], which skips the probe's answer.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(state().measurementGrid->GetCellValue(row, 0),
                  ExpectedCell(sent[static_cast<std::size_t>(row) + 1], "N:", "Time:"));
    }
}

TEST_F(LinkCommands, NoPortAnswersAndNothingIsArmed) {
    // Three entries separated by colons: the first and last are empty, and the middle one names a
    // device that does not exist.
    ScopedPorts ports(":/dev/zek6418-no-such-port:");
    ClickTool(frame, zek::ui::kToolSearch);
    EXPECT_EQ(StatusText(), wxString::FromUTF8("COM nie podłączony"));
    // The reset before each test leaves 0 here, so 255 shows that the search ran and ended without
    // a port.
    EXPECT_EQ(state().link.comPortNumber, 255);
    EXPECT_FALSE(state().scanTimer->IsRunning());
    EXPECT_FALSE(state().rxTimer->IsRunning());
}

// The device is reachable, but no search has linked it, so the click must neither send a trigger
// nor touch the status field.
TEST_F(LinkCommands, TriggerWithoutAThermometerDoesNothing) {
    FakeThermometer device;
    ScopedPorts ports(device.path());
    ClickTool(frame, zek::ui::kToolTrigger);
    // Nothing is expected to happen, so there is no condition to wait for; the fixed time gives a
    // stray trigger the chance to show up.
    zek::test::PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(device.TriggersSeen(), 0);
    EXPECT_TRUE(StatusText().empty());
}

TEST_F(LinkCommands, ANewSearchStopsTheRunningLinkAndFindsTheDeviceAgain) {
    FakeThermometer device;
    ScopedPorts ports(device.path());
    ClickTool(frame, zek::ui::kToolSearch);
    ASSERT_TRUE(PumpUntil([] { return state().link.linkActive.load() == 1; }));
    ClickTool(frame, zek::ui::kToolSearch);
    EXPECT_EQ(StatusText(), "COM1  OK");
    ASSERT_TRUE(PumpUntil([] { return state().link.linkActive.load() == 1; }));
    // The status text reads the same after either search, so a stored row is the evidence that the
    // new link carries data.
    ClickTool(frame, zek::ui::kToolTrigger);
    EXPECT_TRUE(PumpUntil([] { return state().table.RowCount() == 1; }));
}

TEST_F(LinkCommands, TheDeviceVanishingKeepsTheRows) {
    FakeThermometer device;
    ScopedPorts ports(device.path());
    ClickTool(frame, zek::ui::kToolSearch);
    ASSERT_TRUE(PumpUntil([] { return state().link.linkActive.load() == 1; }));
    for (int i = 0; i < 3; ++i) device.SendUnasked();
    ASSERT_TRUE(PumpUntil([] { return state().table.RowCount() == 3; }));
    device.Vanish();
    zek::test::PumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(state().table.RowCount(), 3u);
    // The grid's row count is separate from the table's: 20 rows are displayed although only 3
    // hold records.
    EXPECT_EQ(state().measurementGrid->GetNumberRows(), 20);
}

// The demo start: the search runs by itself once the window is up.
TEST(SearchOnStart, FindsTheThermometerWithoutAClick) {
    // No fixture runs for this test, so it drops old timers and state itself before building a
    // window.
    zek::test::ForgetTimers();
    zek::test::ResetProgramState();
    FakeThermometer device;
    ScopedPorts ports(device.path());
    // Set before the window exists, and removed once the device is found so that later windows do
    // not search by themselves.
    wxSetEnv("ZEK6418_SEARCH_ON_START", "1");
    auto* frame = new ZEK6418Frame(nullptr);
    frame->Show(true);
    zek::test::Activate(frame);
    EXPECT_TRUE(PumpUntil([] { return state().comStatusCtrl->GetValue() == "COM1  OK"; }));
    wxUnsetEnv("ZEK6418_SEARCH_ON_START");
    frame->Close();
    // The close waits for the worker itself: the port is free when it returns.
    EXPECT_FALSE(state().link.gate.AnyWorkerRunning());
    // Checked without pumping in between, so the port must already be closed when Close returns.
    EXPECT_FALSE(zek::serial::comHandle().IsOpen());
    zek::test::ForgetTimers();
}

// Under a bare X server the first activation may not have come yet: no timers exist. A search
// then still probes and links; it simply has no timer to pace it.
class BeforeActivation : public ::testing::Test {};

// Leaves out both Show and the activation by hand, so the clicks reach a window whose timers have
// not been made.
TEST_F(BeforeActivation, ToolsWorkWithoutTimers) {
    zek::test::ForgetTimers();
    zek::test::ResetProgramState();
    FakeThermometer device;
    ScopedPorts ports(device.path());
    auto* frame = new ZEK6418Frame(nullptr);
    ClickTool(frame, zek::ui::kToolSearch);
    EXPECT_EQ(state().comStatusCtrl->GetValue(), "COM1  OK");
    ClickTool(frame, zek::ui::kToolTrigger);
    // Expects one message dialog and answers it with OK; the test fails if none opens or another
    // kind does.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxMessageDialog>(wxOK));
    frame->Close();
    // A closed top-level window is deleted later from the event loop, so its disappearance has to
    // be pumped for.
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    EXPECT_TRUE(PumpUntil([] { return !state().link.gate.AnyWorkerRunning(); }))
        << "closing the window ends the worker";
}

}  // namespace

// Journey: the user starts the program, searches for the thermometer and asks it for one
// measurement.

#include <chrono>
#include <vector>

#include <wx/grid.h>

#include "emulator_device.h"
#include "journey_fixture.h"
#include "record_oracle.h"
#include "support/scoped_ports.h"
#include "table_rows.h"

namespace {

using namespace zek::test;
using zek::program::state;

// Each sensor keeps one reading: both signs, readings that round to zero, and the largest that
// keep two digits before the point.
constexpr const char* kProfile =
    "const:21.5,const:-3.2,const:0.04,const:-0.04,const:99.9,const:-12.35,const:7,const:-99.9";

using FirstMeasurement = Journey;

TEST_F(FirstMeasurement, SearchThenTriggerShowsOneRowOfTheThermometersBytes) {
    const RecordOracle oracle(kProfile);
    ASSERT_TRUE(oracle.ok());
    EmulatorDevice thermometer(oracle.EmulatorOptions());
    ASSERT_TRUE(thermometer.ok());
    // COM1 names a device that is not there, COM2 is a number without a device.
    ScopedPorts ports("/dev/zek6418-journey-absent::" + thermometer.path());

    ASSERT_TRUE(SearchFinds("COM3  OK"));
    EXPECT_EQ(state().link.comPortNumber.load(), 3);
    EXPECT_EQ(state().table.RowCount(), 0u) << "the probe's answer is no measurement";

    Click(zek::ui::kToolTrigger);
    ASSERT_TRUE(WaitForRows(1));
    PumpFor(kQuietWindow);
    const std::vector<Row> rows = TableRows();
    ASSERT_EQ(rows.size(), 1u) << "one trigger, one row";
    // The probe took record 1, so the trigger's answer is record 2.
    std::chrono::seconds earliest{0};
    EXPECT_TRUE(oracle.IsRecord(rows[0], 2, earliest, thermometer.LatestRecordTime()));
    EXPECT_TRUE(GridShows(0, rows[0]));
    EXPECT_TRUE(state().measurementGrid->GetCellValue(1, 0).empty());

    KeepScreenshot(CaptureWindow(frame), "first-measurement");
}

}  // namespace

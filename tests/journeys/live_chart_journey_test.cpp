// Journey: the user watches the chart with all eight sensor lines while records arrive, the
// automatic refresh redrawing it every five seconds.

#include <chrono>
#include <string>
#include <vector>

#include <wx/button.h>

#include "chart/chart_palette.h"
#include "emulator_device.h"
#include "journey_fixture.h"
#include "record_oracle.h"
#include "screenshot.h"
#include "support/scoped_ports.h"

namespace {

using namespace zek::test;
using zek::program::state;

constexpr int kTextPage = 0;
constexpr int kGraphicPage = 1;
constexpr std::chrono::seconds kRefreshInterval{5};
// Eight curves in bands of their own, so that every line stays in sight.
constexpr const char* kProfile =
    "sine:35:3:40,sine:27:3:55:10,ramp:18:0.01,sine:12:2:25,noise:5:1.5,sine:-2:2:80:20,"
    "ramp:-8:-0.01,sine:-15:3:60:30";
constexpr const char* kIntervalMs = "50";
// Smoothed line edges blend into the black plot area; the middle of a line keeps its colour.
constexpr int kColourTolerance = 24;
// A line across the plot area, two pixels wide, has far more than this; a line left out, none.
constexpr long kLinePixels = 300;
// Far more than a caption or a moved grid line alone: the lines themselves moved.
constexpr long kVisibleChange = 2000;

using LiveChart = Journey;

TEST_F(LiveChart, TimedRedrawsFollowTheArrivingRecords) {
    const RecordOracle oracle(kProfile);
    ASSERT_TRUE(oracle.ok());
    std::vector<std::string> options = oracle.EmulatorOptions();
    options.insert(options.end(), {"--interval", kIntervalMs});
    EmulatorDevice thermometer(options);
    ASSERT_TRUE(thermometer.ok());
    ScopedPorts ports(thermometer.path());
    ASSERT_TRUE(SearchFinds("COM1  OK"));

    TurnToPage(kGraphicPage);
    for (int sensor = 0; sensor < static_cast<int>(zek::chart::kSensorCount); ++sensor) {
        Click(zek::ui::kToolSensor1 + sensor);
    }
    EXPECT_EQ(state().chart.channelMask, 0xFF);
    ClickAutoRefresh();
    EXPECT_EQ(frame->autoRefreshButton()->GetLabel(), wxString::FromUTF8("WYŁĄCZ"));

    ASSERT_TRUE(PumpUntil([&] { return frame->timedRedraws.size() >= 2; },
                          2 * kRefreshInterval + kWaitLimit));
    const TimedRedraw first = frame->timedRedraws[0];
    const TimedRedraw second = frame->timedRedraws[1];
    Report("rows_at_first_redraw", static_cast<long long>(first.rows));
    Report("rows_at_second_redraw", static_cast<long long>(second.rows));
    EXPECT_GT(second.rows, first.rows) << "records arrived between the two redraws";
    for (const TimedRedraw* redraw : {&first, &second}) {
        EXPECT_EQ(redraw->chartedRows, redraw->rows) << "the chart shows every row";
        for (int sensor = 0; sensor < static_cast<int>(zek::chart::kSensorCount); ++sensor) {
            EXPECT_GT(
                PixelsNear(redraw->picture, zek::chart::seriesColours[sensor], kColourTolerance),
                kLinePixels)
                << "the line of sensor " << sensor + 1 << " after " << redraw->rows << " rows";
        }
    }
    const long changed = DifferingPixels(first.picture, second.picture);
    Report("pixels_changed", changed);
    EXPECT_GT(changed, kVisibleChange);

    // The README's pictures: the whole window on each page.
    KeepScreenshot(CaptureWindow(frame), "chart-page");
    TurnToPage(kTextPage);
    KeepScreenshot(CaptureWindow(frame), "text-page");
    KeepScreenshot(first.picture, "chart-1");
    KeepScreenshot(second.picture, "chart-2");
}

}  // namespace

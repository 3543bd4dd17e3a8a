// The chart as drawn, and the graphic page's controls: sensor tools, the automatic refresh,
// repaints on page turns.

#include <string>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/rawbmp.h>
#include <wx/timer.h>

#include "program/wykresy.h"
#include "fake_thermometer.h"
#include "gui_test_support.h"
#include "measure/record_parser.h"
#include "program/program_state.h"
#include "support/scoped_ports.h"
#include "ui/control_ids.h"

namespace {

using zek::program::state;
using zek::test::ClickTool;
using zek::test::PumpUntil;

void StoreRecords(const std::vector<std::string>& records) {
    for (const std::string& record : records) zek::measure::ParsePending(record, state().table);
}

// A record whose eight sensors all read `value`, except sensor 1 which reads `first`.
std::string Record(int n, double first, double value) {
    std::string text = wxString::Format("N:%05d Time:00:00:%02d", n, n).ToStdString();
    for (int sensor = 1; sensor <= 8; ++sensor) {
        text +=
            wxString::Format(" T%d=+ %.1f'C", sensor, sensor == 1 ? first : value).ToStdString();
    }
    return text + "\r\n";
}

// "#RRGGBB", so that a failure shows the colour.
std::string PixelAt(const wxBitmap& bitmap, int x, int y) {
    wxMemoryDC dc(const_cast<wxBitmap&>(bitmap));
    wxColour colour;
    dc.GetPixel(x, y, &colour);
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

std::string Hex(const wxColour& colour) {
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

wxBitmap Draw(int width, int height, const wxColour& before) {
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(before));
        dc.Clear();
        Wykresy().DrawChart(dc);
    }
    return bitmap;
}

class ChartPage : public zek::test::MainWindowTest<> {};

TEST_F(ChartPage, DrawsAxesGridAndTheChosenLinesWhereTheLayoutPutsThem) {
    // Sensor 1 rises from 20 to 25 over five rows, level at 22 between rows 2 and 3; the
    // others stay at 21.
    StoreRecords({Record(1, 20.0, 21.0), Record(2, 21.0, 21.0), Record(3, 22.0, 21.0),
                  Record(4, 22.0, 21.0), Record(5, 25.0, 21.0)});
    state().chart.channelMask = 0x01;
    const wxBitmap chart = Draw(700, 500, *wxBLUE);

    const std::string grey = Hex(wxColour(192, 192, 192));
    EXPECT_EQ(PixelAt(chart, 300, 460), grey) << "X axis at H - 40";
    EXPECT_EQ(PixelAt(chart, 50, 200), grey) << "Y axis at x 50";
    EXPECT_EQ(PixelAt(chart, 325, 410), grey) << "lowest horizontal grid line";
    EXPECT_EQ(PixelAt(chart, 600, 300), grey) << "last vertical grid line";
    EXPECT_EQ(PixelAt(chart, 325, 435), Hex(wxColour(0, 0, 0))) << "plot area";
    // Range 20..25, one degree per 50 pixels: rows 2 and 3 (22.0) at (150, 310) and
    // (200, 310); the 2-pixel line of sensor 1 between them is level, so the pixel on it
    // is certain whichever way the toolkit rounds a slanted edge.
    EXPECT_EQ(PixelAt(chart, 175, 309), Hex(wxColour(0x00, 0x94, 0xFF))) << "line of T1";
    EXPECT_EQ(PixelAt(chart, 175, 335), Hex(wxColour(0, 0, 0))) << "hidden sensors draw nothing";
    EXPECT_EQ(state().chart.scale.chartYDivs, 8);
    EXPECT_EQ(state().chart.scale.chartXDivs, 11);
    EXPECT_EQ(state().chart.scale.chartXStep, 1);
}

TEST_F(ChartPage, AnEmptyTableLeavesTheTargetUntouched) {
    const wxBitmap chart = Draw(300, 300, *wxBLUE);
    EXPECT_EQ(PixelAt(chart, 0, 0), Hex(*wxBLUE));
    EXPECT_EQ(PixelAt(chart, 150, 260), Hex(*wxBLUE));
}

TEST_F(ChartPage, TinyTargetsGiveADefinedPicture) {
    StoreRecords({Record(1, 20.0, 22.0), Record(2, 21.0, 22.0)});
    state().chart.channelMask = 0xFF;
    for (const wxSize size : {wxSize(1, 1), wxSize(100, 100), wxSize(155, 500), wxSize(700, 150)}) {
        const wxBitmap chart = Draw(size.x, size.y, *wxBLUE);
        EXPECT_NE(PixelAt(chart, 0, 0), Hex(*wxBLUE)) << size.x << "x" << size.y << ": framed";
    }
}

TEST_F(ChartPage, SensorToolsFlipTheirLine) {
    ClickTool(frame, zek::ui::kToolSensor1 + 2);  // "czujnik 3"
    EXPECT_EQ(state().chart.channelMask, 0x04);
    ClickTool(frame, zek::ui::kToolSensor1 + 7);
    EXPECT_EQ(state().chart.channelMask, 0x84);
    ClickTool(frame, zek::ui::kToolSensor1 + 2);
    EXPECT_EQ(state().chart.channelMask, 0x80);
}

class AutoRefresh : public ChartPage {
protected:
    wxButton* Button() {
        for (wxWindow* child : state().chartPanel->GetParent()->GetChildren()) {
            if (auto* button = dynamic_cast<wxButton*>(child)) return button;
        }
        return nullptr;
    }
    void Click() {
        wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, Button()->GetId());
        click.SetEventObject(Button());
        Button()->GetEventHandler()->ProcessEvent(click);
    }
    void Tick() {
        wxTimerEvent tick(*state().refreshTimer);
        frame->GetEventHandler()->ProcessEvent(tick);
    }
};

TEST_F(AutoRefresh, SwitchesOnAndOffByItsLabel) {
    ASSERT_NE(Button(), nullptr);
    EXPECT_EQ(Button()->GetLabel(), wxString::FromUTF8("WŁĄCZ"));

    Click();
    EXPECT_EQ(Button()->GetLabel(), wxString::FromUTF8("WYŁĄCZ"));
    EXPECT_TRUE(state().refreshTimer->IsRunning());
    EXPECT_EQ(state().refreshTimer->GetInterval(), 5000);
    EXPECT_TRUE(state().refreshTimer->IsOneShot());

    state().refreshTimer->Stop();
    Tick();  // a tick while on draws and arms the next one
    EXPECT_TRUE(state().refreshTimer->IsRunning());

    Click();
    EXPECT_EQ(Button()->GetLabel(), wxString::FromUTF8("WŁĄCZ"));
    EXPECT_FALSE(state().refreshTimer->IsRunning());
    Tick();  // one already due when switched off does nothing
    EXPECT_FALSE(state().refreshTimer->IsRunning());
}

TEST_F(AutoRefresh, TimedRedrawsShowRecordsAsTheyArrive) {
    zek::test::FakeThermometer device;
    zek::test::ScopedPorts ports(device.path());
    ClickTool(frame, zek::ui::kToolSearch);
    ASSERT_TRUE(PumpUntil([] { return state().link.linkActive.load() == 1; }));
    state().modeNotebook->SetSelection(1);
    state().chart.channelMask = 0xFF;
    for (int i = 0; i < 3; ++i) device.SendUnasked();
    ASSERT_TRUE(PumpUntil([] { return state().table.RowCount() == 3; }));
    Click();
    Tick();
    EXPECT_EQ(state().chart.scale.range.chartPoints, 3);
    for (int i = 0; i < 4; ++i) device.SendUnasked();
    ASSERT_TRUE(PumpUntil([] { return state().table.RowCount() == 7; }));
    Tick();
    EXPECT_EQ(state().chart.scale.range.chartPoints, 7);
}

}  // namespace

// The chart as drawn, and the graphic page's controls: sensor tools, the automatic refresh,
// repaints on page turns.

#include <string>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/rawbmp.h>
#include <wx/timer.h>

#include "chart/chart_layout.h"
#include "chart/chart_range.h"
#include "chart/chart_palette.h"
#include "chart/chart_view.h"
#include "chart/time_mapping.h"
#include "program/chart_explorer.h"
#include "program/notebook_pages.h"
#include "program/wykresy.h"
#include "fake_thermometer.h"
#include "gui_test_support.h"
#include "measure/record_parser.h"
#include "program/program_state.h"
#include "support/scoped_ports.h"
#include "support/window_picture.h"
#include "ui/chart_menu.h"
#include "ui/control_ids.h"

namespace {

using zek::program::state;
using zek::test::ClickTool;
using zek::test::PumpUntil;

// Records go in as text through the parser instead of being written to the table directly, so
// whatever a test stores must keep the layout that RecordAt builds.
void StoreRecords(const std::vector<std::string>& records) {
    for (const std::string& record : records) zek::measure::ParsePending(record, state().table);
}

// A record taken at `time` ("hh:mm:ss") whose eight sensors all read `value`, except sensor 1
// which reads `first`.
std::string RecordAt(int n, const std::string& time, double first, double value) {
    // Five digits with leading zeros, so record 101 starts with N:00101. The readout tests compare
    // against the same form.
    std::string text = wxString::Format("N:%05d Time:", n).ToStdString() + time;
    for (int sensor = 1; sensor <= 8; ++sensor) {
        // The plus sign is fixed text and %.1f adds its own minus, so pass no value below zero. A
        // reading of 20.3 becomes " T1=+ 20.3'C", with one decimal kept.
        text +=
            wxString::Format(" T%d=+ %.1f'C", sensor, sensor == 1 ? first : value).ToStdString();
    }
    return text + "\r\n";
}

// The row number goes into the seconds field without carrying into minutes, which is enough for
// charts laid out by row. Tests on the clock axis need real times and join RecordAt with ClockText
// instead.
std::string Record(int n, double first, double value) {
    return RecordAt(n, wxString::Format("00:00:%02d", n).ToStdString(), first, value);
}

// "hh:mm:ss" of `seconds` past a midnight.
std::string ClockText(int seconds) {
    // Wraps past midnight: 23:50:00 is 85800, and 1200 seconds later 87000 % 86400 = 600 gives
    // 00:10:00. The count must not be negative, since % would keep its sign.
    const int ofDay = seconds % 86400;
    return wxString::Format("%02d:%02d:%02d", ofDay / 3600, ofDay / 60 % 60, ofDay % 60)
        .ToStdString();
}

// "#RRGGBB", so that a failure shows the colour.
std::string PixelAt(const wxBitmap& bitmap, int x, int y) {
    // The cast is needed because a memory DC takes a non-const bitmap; here it only reads a pixel.
    // The bitmap must not be selected into another DC at that moment.
    wxMemoryDC dc(const_cast<wxBitmap&>(bitmap));
    wxColour colour;
    dc.GetPixel(x, y, &colour);
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

// Gives the same text form as PixelAt, so expected and actual colours can be compared as strings.
std::string Hex(const wxColour& colour) {
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

// Draws the chart off screen over a fill of `before`. A pixel that still has that colour
// afterwards was not painted, so pass a colour the expected picture does not use. The chart comes
// from state(), so records and channel mask must be set first.
wxBitmap Draw(int width, int height, const wxColour& before) {
    wxBitmap bitmap(width, height, 24);
    {
        // The inner scope ends this DC before the bitmap is returned: a bitmap can be selected
        // into only one DC at a time, and PixelAt selects it again.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(before));
        dc.Clear();
        Wykresy().DrawChart(dc);
    }
    return bitmap;
}

// Supplies the main window, whose `frame` receives the tool clicks and timer events sent by the
// tests.
class ChartPage : public zek::test::MainWindowTest<> {};

// Rows count from 0 in the pixel positions: records 3 and 4, both 22.0, are rows 2 and 3. They lie
// at x = 50 + 2 * 50 = 150 and at 200, and at y = 410 - 2 * 50 = 310, where 410 is the height of
// the lowest reading, 20.0.
TEST_F(ChartPage, DrawsAxesGridAndTheChosenLinesWhereTheLayoutPutsThem) {
    // Sensor 1 rises from 20 to 25 over five rows, level at 22 between rows 2 and 3; the
    // others stay at 21.
    StoreRecords({Record(1, 20.0, 21.0), Record(2, 21.0, 21.0), Record(3, 22.0, 21.0),
                  Record(4, 22.0, 21.0), Record(5, 25.0, 21.0)});
    // Bit 0 is sensor 1 and bit 7 is sensor 8; a set bit shows the line.
    state().chart.channelMask = 0x01;
    const wxBitmap chart = Draw(700, 500, *wxBLUE);

    const std::string grey = Hex(wxColour(192, 192, 192));
    EXPECT_EQ(PixelAt(chart, 300, 460), grey) << "X axis at H - 40";
    EXPECT_EQ(PixelAt(chart, 50, 200), grey) << "Y axis at x 50";
    EXPECT_EQ(PixelAt(chart, 325, 410), grey) << "lowest horizontal grid line";
    EXPECT_EQ(PixelAt(chart, 600, 300), grey) << "last vertical grid line";
    // The point lies between grid lines in both directions: y 435 is halfway from the lowest one
    // at 410 to the axis at 460, and x 325 is halfway from 300 to 350.
    EXPECT_EQ(PixelAt(chart, 325, 435), Hex(wxColour(0, 0, 0))) << "plot area";
    // Range 20..25, one degree per 50 pixels: rows 2 and 3 (22.0) at (150, 310) and
    // (200, 310); the 2-pixel line of sensor 1 between them is level, so the pixel on it
    // is certain whichever way the toolkit rounds a slanted edge.
    EXPECT_EQ(PixelAt(chart, 175, 309), Hex(wxColour(0x00, 0x94, 0xFF))) << "line of T1";
    EXPECT_EQ(PixelAt(chart, 175, 335), Hex(wxColour(0, 0, 0))) << "hidden sensors draw nothing";
    EXPECT_EQ(state().chart.scale.chartYDivs, 8);
    // Eleven divisions of 50 pixels from the Y axis at 50 end at x 600, the last vertical grid
    // line checked above.
    EXPECT_EQ(state().chart.scale.chartXDivs, 11);
    EXPECT_EQ(state().chart.scale.chartXStep, 1);
}

// An ice bath: every sensor at 0 °C, sent as «+ 0.0'C», is drawn with axes, grid and lines.
TEST_F(ChartPage, EverySensorAtZeroIsDrawn) {
    // Lowest and highest reading are equal here, so the range has no width of its own to scale by,
    // and its zeros must still count as readings.
    StoreRecords({Record(1, 0.0, 0.0), Record(2, 0.0, 0.0), Record(3, 0.0, 0.0)});
    state().chart.channelMask = 0x01;
    const wxBitmap chart = Draw(700, 500, *wxBLUE);
    EXPECT_EQ(PixelAt(chart, 300, 460), Hex(wxColour(192, 192, 192))) << "X axis";
    // x 75 is halfway between row 0 at 50 and row 1 at 100. The level line lies at the height of
    // the lowest reading, y 410, and y 409 is within its thickness.
    EXPECT_EQ(PixelAt(chart, 75, 409), Hex(wxColour(0x00, 0x94, 0xFF))) << "line of T1 at 0.0";
}

// A table of one row: the reading shows as a dot on the Y axis.
TEST_F(ChartPage, ASingleReadingIsADot) {
    StoreRecords({Record(1, 20.0, 21.0)});
    state().chart.channelMask = 0x01;
    const wxBitmap chart = Draw(700, 500, *wxBLUE);
    // Two pixels right of the Y axis, so the dot's colour is not mistaken for the axis' grey.
    // Sensor 1 holds the lowest reading, which puts the dot at y 410.
    EXPECT_EQ(PixelAt(chart, 52, 410), Hex(wxColour(0x00, 0x94, 0xFF)));
}

// The hint stands on the plot's fill: no grid line runs through its letters.
TEST_F(ChartPage, TheHintHidesTheGridBehindIt) {
    StoreRecords({Record(1, 20.0, 21.0), Record(2, 21.0, 21.0)});
    // With no sensor chosen the plot has no line to show and carries the hint instead.
    state().chart.channelMask = 0;
    const wxBitmap chart = Draw(700, 500, *wxBLUE);
    const std::string grey = Hex(wxColour(192, 192, 192));
    // The hint is centred at (355, 245): the vertical grid lines at x 300 to 400 cross it.
    for (int x = 300; x <= 400; x += 50) {
        int greyPixels = 0;
        // Counts grey over the nine pixel rows around the hint's centre at 245. An unbroken grid
        // line would make all nine grey, so any smaller count shows that it was covered.
        for (int y = 241; y <= 249; ++y) greyPixels += PixelAt(chart, x, y) == grey ? 1 : 0;
        EXPECT_LT(greyPixels, 9) << "grid line at x " << x << " runs through the hint";
        // Without this check a chart that drew no grid at all would pass the count above.
        EXPECT_EQ(PixelAt(chart, x, 220), grey) << "the grid line itself, above the hint";
    }
}

// The second point would lie on the X axis of a 300-pixel-high chart (300 - 40 = 260), so it would
// turn grey if even the axes were drawn.
TEST_F(ChartPage, AnEmptyTableLeavesTheTargetUntouched) {
    const wxBitmap chart = Draw(300, 300, *wxBLUE);
    EXPECT_EQ(PixelAt(chart, 0, 0), Hex(*wxBLUE));
    EXPECT_EQ(PixelAt(chart, 150, 260), Hex(*wxBLUE));
}

TEST_F(ChartPage, TinyTargetsGiveADefinedPicture) {
    StoreRecords({Record(1, 20.0, 22.0), Record(2, 21.0, 22.0)});
    state().chart.channelMask = 0xFF;
    // These sizes leave little or no room for the usual margins; at a height of 1 the X axis would
    // fall at 1 - 40 = -39. Only the corner pixel is checked, which must have been painted.
    for (const wxSize size : {wxSize(1, 1), wxSize(100, 100), wxSize(155, 500), wxSize(700, 150)}) {
        const wxBitmap chart = Draw(size.x, size.y, *wxBLUE);
        EXPECT_NE(PixelAt(chart, 0, 0), Hex(*wxBLUE)) << size.x << "x" << size.y << ": framed";
    }
}

// The tool ids run on from kToolSensor1 and the offset is the bit number. From an empty mask,
// offset 2 sets 0x04, offset 7 adds 0x80 to make 0x84, and offset 2 again clears its bit and
// leaves 0x80.
TEST_F(ChartPage, SensorToolsFlipTheirLine) {
    ClickTool(frame, zek::ui::kToolSensor1 + 2);  // "czujnik 3"
    EXPECT_EQ(state().chart.channelMask, 0x04);
    ClickTool(frame, zek::ui::kToolSensor1 + 7);
    EXPECT_EQ(state().chart.channelMask, 0x84);
    ClickTool(frame, zek::ui::kToolSensor1 + 2);
    EXPECT_EQ(state().chart.channelMask, 0x80);
}

// The chart page with the mouse exploring it as a user's would, its events delivered to the
// chart panel.
class ChartMouse : public ChartPage {
protected:
    // The graphic page showing the lines of `channelMask` over `records`.
    void ShowChartOf(const std::vector<std::string>& records, std::int32_t channelMask) {
        // Records and mask are in place before the page is turned, so the first drawing already
        // shows them.
        StoreRecords(records);
        state().chart.channelMask = channelMask;
        // Bound before the page turn so that the first paint is counted too. Skip() passes the
        // event on to the panel's own paint handler; without it the chart would not be drawn. Call
        // this once per test, as a second binding would count each paint twice.
        Panel()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        state().modeNotebook->SetSelection(zek::program::kGraphicPage);
        // The scale, the rows shown and the other results of a drawing can be read only after one
        // has taken place. A failed ASSERT here leaves this function alone, not the test that
        // called it.
        ASSERT_TRUE(PumpUntil([] { return state().chart.composedDrawn; }));
        // Every later picture is compared at the window's final size, with every paint it was
        // owed done.
        ASSERT_TRUE(zek::test::PumpUntilSettled(paints));
    }

    wxPanel* Panel() { return state().chartPanel; }
    // The chart as drawn, without the panel's sunken border, whose shading follows the focus.
    wxImage Capture() {
        const wxImage window = zek::test::CaptureWindow(Panel());
        return window.GetSubImage(wxRect(kBorder, kBorder, window.GetWidth() - 2 * kBorder,
                                         window.GetHeight() - 2 * kBorder));
    }
    // Cut from each side of a captured picture. Chart coordinates are therefore reduced by kBorder
    // wherever a captured picture is read.
    static constexpr int kBorder = 4;
    // Returned by value, so a span saved before a zoom or pan keeps its old numbers for
    // comparison. Scale() below returns a reference and follows each redraw.
    zek::chart::RowSpan Shown() { return state().chart.shownRows; }
    const zek::chart::ChartScale& Scale() { return state().chart.scale; }
    wxPoint PlotMiddle() {
        return {(Scale().chartOriginX + Scale().chartAxisRight) / 2,
                (Scale().chartAxisTop.y + Scale().chartOriginY) / 2};
    }

    // Hands a made-up event straight to the panel's handlers, so its effect on the view is
    // complete on return and no real pointer is moved. Positions are panel coordinates.
    void Send(wxEventType type, wxPoint at, bool leftDown = false, int wheel = 0) {
        wxMouseEvent event(type);
        event.SetEventObject(Panel());
        event.SetPosition(at);
        // A motion event with the button down is a drag; without it the pointer is only hovering.
        event.SetLeftDown(leftDown);
        if (wheel != 0) {
            event.m_wheelRotation = wheel;
            // One notch is a rotation of 120, so a turn of 3 notches arrives as a single event
            // with rotation 360. Positive turns zoom in.
            event.m_wheelDelta = 120;
            event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        }
        Panel()->GetEventHandler()->ProcessEvent(event);
        Capture();  // the drawing it asked for
    }
    void Wheel(wxPoint at, int notches) { Send(wxEVT_MOUSEWHEEL, at, false, 120 * notches); }
    // The whole distance is covered by one motion event. The release is sent with the button
    // already up, as the toolkit reports it.
    void Drag(wxPoint from, wxPoint to) {
        Send(wxEVT_LEFT_DOWN, from, true);
        Send(wxEVT_MOTION, to, true);
        Send(wxEVT_LEFT_UP, to);
    }

    // The band under the X axis that holds the row numbers.
    wxImage RowNumbers(const wxImage& picture) {
        // The numbers start 10 pixels below the axis, so a band from 5 to 25 pixels below it takes
        // them in without the axis line.
        const int top = Scale().chartAxisY + 5 - kBorder;
        return picture.GetSubImage(wxRect(0, top, picture.GetWidth(), 20));
    }

    int paints = 0;
};

// The chart page shown with 300 rows and two lines.
class Exploring : public ChartMouse {
protected:
    static constexpr int kRows = 300;

    // The base SetUp comes first, because the records and the page belong to the window it
    // creates.
    void SetUp() override {
        ChartMouse::SetUp();
        std::vector<std::string> records;
        for (int n = 1; n <= kRows; ++n) {
            // Sensor 1 is a sawtooth that repeats every 37 rows, from 20.0 to 30.8, so different
            // views look different. Sensor 2 climbs by 0.02 a row to 27.0 at row 300, so the
            // highest value in a view is at its last row.
            records.push_back(Record(n, 20.0 + (n % 37) * 0.3, 21.0 + n * 0.02));
        }
        ShowChartOf(records, 0x03);
        // The reference picture, taken before any pointer event. Tests that return to the whole
        // table compare with it pixel for pixel.
        whole = Capture();
    }

    wxImage whole;
};

TEST_F(Exploring, WheelZoomsInAroundThePointerAndOutToTheWholeTable) {
    // Spans are half-open: first is the index of the first row in view and last is one past the
    // final one.
    EXPECT_EQ(Shown(), (zek::chart::RowSpan{0, kRows}));
    Wheel(PlotMiddle(), 1);
    EXPECT_EQ(Shown().Size(), 240U) << "one notch in: 1.25 times fewer rows";
    EXPECT_GT(Shown().first, 0U);
    Wheel(PlotMiddle(), 3);
    // Four notches in all: 300 / 1.25^4 = 122.88, rounded to 123.
    EXPECT_EQ(Shown().Size(), 123U);
    const wxImage zoomed = Capture();
    EXPECT_GT(zek::test::DifferingPixels(zoomed, whole), 1000);
    EXPECT_GT(zek::test::DifferingPixels(RowNumbers(zoomed), RowNumbers(whole)), 0)
        << "the numbers under the axis are those of the rows in view";

    // Forty further notches would shrink the view below a single row, so the lower limit decides
    // the result.
    Wheel(PlotMiddle(), 40);
    EXPECT_EQ(Shown().Size(), 10U) << "no narrower than ten rows";
    Wheel(PlotMiddle(), -40);
    EXPECT_EQ(Shown(), (zek::chart::RowSpan{0, kRows}));
    // The flag has to come back as well as the span; a span of 0 to 300 alone would not say that
    // the view stands for the whole table.
    EXPECT_TRUE(state().chart.view.wholeTable);
    EXPECT_EQ(zek::test::DifferingPixels(Capture(), whole), 0);
}

// Zoomed to ten rows, the lines run from the Y axis to the axis' right end, and the number
// under a point is the row the readout names there.
TEST_F(Exploring, ATenRowViewFillsThePlotAndItsNumbersNameTheRowsAbove) {
    Wheel(PlotMiddle(), 40);
    const zek::chart::RowSpan shown = Shown();
    ASSERT_EQ(shown.Size(), 10U);
    const wxImage picture = Capture();
    // Looks down one column of the plot for sensor 1's exact colour. Blended edge pixels do not
    // count, and one match is enough.
    const auto columnHasLine = [&](int x) {
        for (int y = Scale().chartAxisTop.y; y <= Scale().chartOriginY; ++y) {
            if (picture.GetRed(x - kBorder, y - kBorder) == 0x00 &&
                picture.GetGreen(x - kBorder, y - kBorder) == 0x94 &&
                picture.GetBlue(x - kBorder, y - kBorder) == 0xFF) {
                return true;
            }
        }
        return false;
    };
    // Two pixels inside each end keeps the check off the axis line itself.
    EXPECT_TRUE(columnHasLine(Scale().chartOriginX + 2)) << "T1 starts at the Y axis";
    EXPECT_TRUE(columnHasLine(Scale().chartAxisRight - 2)) << "T1 reaches the axis' right end";

    // The numbers as the layout placed them under the axis.
    const wxSize size = Panel()->GetClientSize();
    // The rows the chart was drawn from. Repeating the layout with the same size, rows, range,
    // mask and span gives the texts the places they have on screen.
    const auto& rows = state().chart.readings.Rows();
    const zek::chart::ChartPicture laidOut = zek::chart::LayoutChart(
        {size.x, size.y}, rows, zek::chart::ComputeRange(rows, shown), 0x03, 0.0F, shown);
    int numbers = 0;
    for (const zek::chart::ChartText& text : laidOut.texts) {
        // The row numbers share their height with the axis caption, which has to be skipped by its
        // text.
        if (text.topLeft.y != Scale().chartAxisY + 10 || text.text == "nr.pomiaru") continue;
        ++numbers;
        Send(wxEVT_MOTION, {text.topLeft.x, PlotMiddle().y});
        ASSERT_FALSE(state().chart.readout.empty());
        // Pads the printed number to the readout's five digits: "101" becomes "N:00101". The
        // subtraction is unsigned, so the number may have at most five characters.
        const std::string named = "N:" + std::string(5 - text.text.size(), '0') + text.text;
        // rfind with start position 0 returns 0 only if the text begins with the pattern. The two
        // spaces after the number make sure it ends there.
        EXPECT_EQ(state().chart.readout[0].text.rfind(named + "  ", 0), 0U)
            << "number " << text.text << ", readout " << state().chart.readout[0].text;
    }
    // Guards the loop: if no text matched the height, its checks would never have run.
    EXPECT_GE(numbers, 3);
}

TEST_F(Exploring, WheelOutsideThePlotLeavesTheView) {
    // x 5 is left of the Y axis, so the pointer is over the panel but not over the plot.
    Wheel({5, 5}, 2);
    EXPECT_EQ(Shown(), (zek::chart::RowSpan{0, kRows}));
}

TEST_F(Exploring, LeftDragPansAlongTheRows) {
    // Zoomed in first, because a view of the whole table has no further rows to pan to.
    Wheel(PlotMiddle(), 5);
    const zek::chart::RowSpan zoomed = Shown();
    const wxImage before = Capture();
    Drag(PlotMiddle(), PlotMiddle() + wxPoint(100, 0));
    EXPECT_EQ(Shown().Size(), zoomed.Size());
    EXPECT_LT(Shown().first, zoomed.first) << "dragged right: earlier rows come into view";
    const wxImage panned = Capture();
    EXPECT_GT(zek::test::DifferingPixels(panned, before), 1000);
    EXPECT_GT(zek::test::DifferingPixels(RowNumbers(panned), RowNumbers(before)), 0);

    // Far more than the plot's width, so the pan runs into the end of the table.
    Drag(PlotMiddle(), PlotMiddle() - wxPoint(5000, 0));
    EXPECT_EQ(Shown().last, static_cast<std::size_t>(kRows)) << "stops at the last row";
    // The release came far outside the panel, and the mouse must be free again even so.
    EXPECT_FALSE(Panel()->HasCapture());
}

TEST_F(Exploring, DoubleClickAndTheRefreshToolReturnToTheWholeTable) {
    Wheel(PlotMiddle(), 4);
    Drag(PlotMiddle(), PlotMiddle() + wxPoint(60, 0));
    ASSERT_NE(Shown(), (zek::chart::RowSpan{0, kRows}));
    Send(wxEVT_LEFT_DCLICK, PlotMiddle());
    EXPECT_EQ(Shown(), (zek::chart::RowSpan{0, kRows}));
    // Takes away any readout the pointer left in the plot; its marker and box would differ from
    // `whole`.
    Send(wxEVT_LEAVE_WINDOW, {-1, -1});
    EXPECT_EQ(zek::test::DifferingPixels(Capture(), whole), 0) << "exactly the whole table again";

    Wheel(PlotMiddle(), 4);
    ASSERT_NE(Shown(), (zek::chart::RowSpan{0, kRows}));
    ClickTool(frame, zek::ui::kToolRefresh);
    // ClickTool does not capture as Send does, so the redraw is brought about here before the span
    // is read.
    Capture();
    EXPECT_EQ(Shown(), (zek::chart::RowSpan{0, kRows}));
    EXPECT_EQ(state().table.RowCount(), static_cast<std::size_t>(kRows)) << "the table stays";
}

TEST_F(Exploring, ReadoutShowsTheRowUnderThePointerUntilItLeaves) {
    // 300 / 1.25^20 is about 3.5, so the ten-row limit applies.
    Wheel(PlotMiddle(), 20);  // ten rows: one row every 50 pixels
    const zek::chart::RowSpan shown = Shown();
    ASSERT_EQ(shown.Size(), 10U);
    const wxImage plain = Capture();
    const int rowX = zek::chart::RowPixelX(Scale(), shown, shown.first + 3);
    // Four pixels off the row, well under half the 50-pixel spacing, so this row is still the
    // nearest.
    Send(wxEVT_MOTION, {rowX + 4, PlotMiddle().y});

    const std::size_t row = shown.first + 3;
    const auto& readout = state().chart.readout;
    // One line for the row itself and one for each of the two sensors shown.
    ASSERT_EQ(readout.size(), 3U);
    // Indexes start at 0 and record numbers at 1.
    const std::string number = wxString::Format("N:%05d", static_cast<int>(row) + 1).ToStdString();
    EXPECT_EQ(readout[0].text.rfind(number + "  Time:", 0), 0U) << readout[0].text;
    EXPECT_EQ(readout[1].text.rfind("T1 ", 0), 0U) << readout[1].text;
    EXPECT_NE(readout[1].text.find("   min "), std::string::npos);
    EXPECT_NE(readout[1].text.find("  śr. "), std::string::npos);
    EXPECT_NE(readout[2].text.find("  max "), std::string::npos);
    // The view's statistics, not the table's: T2 climbs, so its highest is in view.
    const double t2 = 21.0 + static_cast<double>(shown.last) * 0.02;
    // shown.last is one past the last index and so equals the record number of the last row in
    // view. A view ending at 155 would give 21.0 + 155 * 0.02 = 24.1, while the whole table gives
    // 27.0.
    EXPECT_NE(readout[2].text.find(wxString::Format("max %.1f", t2).ToStdString()),
              std::string::npos)
        << readout[2].text;
    const wxImage withReadout = Capture();
    EXPECT_GT(zek::test::DifferingPixels(withReadout, plain), 500) << "marker and box drawn";
    // The box stands in the top corner away from the pointer, which is on the left.
    const wxRect leftCorner(Scale().chartOriginX + 10 - kBorder,
                            Scale().chartAxisTop.y + 10 - kBorder, 40, 20);
    // This corner ends 50 pixels right of the Y axis, and the marker stands about 150 pixels right
    // of it, so only a box placed on the wrong side could change it.
    EXPECT_EQ(zek::test::DifferingPixels(withReadout.GetSubImage(leftCorner),
                                         plain.GetSubImage(leftCorner)),
              0);
    const wxRect rightCorner(PlotMiddle().x - kBorder, Scale().chartAxisTop.y - kBorder,
                             Scale().chartAxisRight - PlotMiddle().x, 60);
    EXPECT_GT(zek::test::DifferingPixels(withReadout.GetSubImage(rightCorner),
                                         plain.GetSubImage(rightCorner)),
              0);

    Send(wxEVT_LEAVE_WINDOW, {-1, -1});
    EXPECT_TRUE(state().chart.readout.empty());
    EXPECT_EQ(zek::test::DifferingPixels(Capture(), plain), 0) << "the picture as before";
}

TEST_F(Exploring, PointerOffThePlotShowsNoReadout) {
    // Twenty pixels left of the Y axis, still on the panel.
    Send(wxEVT_MOTION, {Scale().chartOriginX - 20, PlotMiddle().y});
    EXPECT_TRUE(state().chart.readout.empty());
    EXPECT_EQ(zek::test::DifferingPixels(Capture(), whole), 0);
}

// The chart in clock time, its rows taken every 10 s from `start` seconds past midnight, sensor
// 1's line alone.
class ClockAxis : public ChartMouse {
protected:
    static constexpr int kEvery = 10;

    // `count` records every kEvery seconds from `start`, numbered on from `n`.
    static void AddRun(std::vector<std::string>& records, int start, int count) {
        // Both ends count, so `count` records cover (count - 1) * 10 seconds: 181 of them span
        // 1800 seconds. Calling again with the same vector adds a second run whose numbers
        // continue the first.
        for (int i = 0; i < count; ++i) {
            const int n = static_cast<int>(records.size()) + 1;
            records.push_back(RecordAt(n, ClockText(start + i * kEvery), 20.0 + (n % 7) * 0.5, 22.0));
        }
    }
    void ShowInClockTime(const std::vector<std::string>& records) {
        // Chosen before the page is shown, so the first drawing is already in clock time.
        zek::program::ShowChartAxis(zek::chart::ChartAxis::kClock);
        ShowChartOf(records, 0x01);
    }
    const zek::chart::TimeMapping& Mapping() { return state().chart.timeMapping; }
    int XOf(int seconds) {
        return zek::chart::TimePixelX(Mapping(), static_cast<double>(seconds));
    }
    // Pixels of sensor 1's colour in the plot between panel columns `left` and `right`.
    int LinePixels(const wxImage& picture, int left, int right) {
        const auto colour = zek::chart::SplitColour(zek::chart::seriesColours[0]);
        int count = 0;
        for (int x = left; x <= right; ++x) {
            for (int y = Scale().chartAxisTop.y; y <= Scale().chartOriginY; ++y) {
                const int px = x - kBorder;
                const int py = y - kBorder;
                if (picture.GetRed(px, py) == colour.red && picture.GetGreen(px, py) == colour.green &&
                    picture.GetBlue(px, py) == colour.blue) {
                    ++count;
                }
            }
        }
        return count;
    }
    // The pointers lead into the lines of the current drawing, so use them before anything causes
    // a redraw.
    std::vector<const zek::chart::SeriesLine*> LinesOfSensor1() {
        std::vector<const zek::chart::SeriesLine*> lines;
        for (const auto& line : state().chart.lines) {
            if (line.sensor == 0) lines.push_back(&line);
        }
        return lines;
    }
};

constexpr int kTen = 10 * 3600;

TEST_F(ClockAxis, AnHourPauseLeavesTheMiddleOfThePlotEmpty) {
    std::vector<std::string> records;
    AddRun(records, kTen, 181);             // 10:00 to 10:30
    AddRun(records, kTen + 5400, 181);      // 11:30 to 12:00
    ShowInClockTime(records);
    const wxImage picture = Capture();

    // The view is in seconds past midnight: 36000 for 10:00, and 43200 for 12:00 as its end.
    EXPECT_EQ(Mapping().view.start, kTen);
    EXPECT_EQ(Mapping().view.end, kTen + 7200);
    ASSERT_EQ(LinesOfSensor1().size(), 2U) << "the line stops at the pause and starts again";
    EXPECT_EQ(LinesOfSensor1()[0]->points.back().x, XOf(kTen + 1800));
    EXPECT_EQ(LinesOfSensor1()[1]->points.front().x, XOf(kTen + 5400));
    // Two pixels are left out at each side for the thickness of the line's ends.
    EXPECT_EQ(LinePixels(picture, XOf(kTen + 1800) + 2, XOf(kTen + 5400) - 2), 0)
        << "nothing drawn while nothing was measured";
    // Both runs must be visible, or the empty middle would prove nothing.
    EXPECT_GT(LinePixels(picture, Scale().chartOriginX, XOf(kTen + 1800)), 100);
    EXPECT_GT(LinePixels(picture, XOf(kTen + 5400), Scale().chartAxisRight), 100);
}

TEST_F(ClockAxis, ARunAcrossMidnightIsDrawnLeftToRight) {
    std::vector<std::string> records;
    AddRun(records, 23 * 3600 + 50 * 60, 121);  // 23:50:00 to 00:10:00
    ShowInClockTime(records);
    // The clock texts fall back from 23:59:50 to 00:00:00, but the time axis has to run on: 120
    // steps of 10 seconds make 1200.
    EXPECT_EQ(Mapping().view.Length(), 1200.0);
    const auto lines = LinesOfSensor1();
    ASSERT_EQ(lines.size(), 1U);
    const auto& points = lines[0]->points;
    EXPECT_EQ(points.front().x, Scale().chartOriginX);
    EXPECT_EQ(points.back().x, Scale().chartAxisRight);
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Equal columns are allowed, since neighbouring rows may round to the same pixel.
        ASSERT_GE(points[i].x, points[i - 1].x) << "point " << i;
    }
}

TEST_F(ClockAxis, WheelPanDoubleClickAndReadoutWorkInTime) {
    std::vector<std::string> records;
    AddRun(records, 8 * 3600, 361);  // 08:00 to 09:00
    ShowInClockTime(records);
    const wxImage whole = Capture();

    // Off the middle on purpose: a zoom about the plot's centre would shift the moment under this
    // point.
    const wxPoint at = PlotMiddle() + wxPoint(37, 0);
    const double under = zek::chart::TimeAtPixel(Mapping(), at.x);
    Wheel(at, 2);
    // Two notches: 3600 / 1.5625 = 2304 seconds.
    EXPECT_NEAR(Mapping().view.Length(), 3600.0 / 1.25 / 1.25, 1.0);
    EXPECT_NEAR(zek::chart::TimeAtPixel(Mapping(), at.x), under, 10.0)
        << "the moment under the pointer stays under it";
    const zek::chart::TimeSpan zoomed = Mapping().view;
    EXPECT_GT(zek::test::DifferingPixels(Capture(), whole), 1000);

    Drag(PlotMiddle(), PlotMiddle() + wxPoint(100, 0));
    EXPECT_NEAR(Mapping().view.Length(), zoomed.Length(), 1e-6);
    EXPECT_LT(Mapping().view.start, zoomed.start) << "dragged right: earlier moments come into view";

    // The readout names the row nearest in time to the pointer.
    const int row = 100;  // 08:16:40
    // Row 100 counts from 0: 100 * 10 = 1000 seconds after 08:00 is 08:16:40, and its record
    // number is 101.
    Send(wxEVT_MOTION, {XOf(8 * 3600 + row * kEvery) + 2, PlotMiddle().y});
    ASSERT_FALSE(state().chart.readout.empty());
    EXPECT_EQ(state().chart.readout[0].text.rfind("N:00101  Time:08:16:40", 0), 0U)
        << state().chart.readout[0].text;
    Send(wxEVT_LEAVE_WINDOW, {-1, -1});

    Send(wxEVT_LEFT_DCLICK, PlotMiddle());
    EXPECT_TRUE(state().chart.timeView.wholeTimeline);
    EXPECT_EQ(zek::test::DifferingPixels(Capture(), whole), 0) << "exactly the whole run again";
}

TEST_F(ClockAxis, TheMenuOffersTheThreeAxesWithTheChosenOneChecked) {
    // The axis is set before the menu is made, because the check mark is read from the finished
    // menu.
    zek::program::ShowChartAxis(zek::chart::ChartAxis::kClock);
    const auto menu = zek::ui::MakeChartMenu();
    const wxMenuItem* axes = menu->FindItemByPosition(menu->GetMenuItemCount() - 1);
    ASSERT_NE(axes->GetSubMenu(), nullptr);
    EXPECT_EQ(axes->GetItemLabelText(), wxString::FromUTF8("Oś X"));
    const char* labels[] = {"numer pomiaru", "godzina", "czas od początku"};
    for (std::size_t i = 0; i < 3; ++i) {
        const wxMenuItem* item = axes->GetSubMenu()->FindItemByPosition(i);
        EXPECT_EQ(item->GetItemLabelText(), wxString::FromUTF8(labels[i]));
        EXPECT_TRUE(item->IsRadio());
        EXPECT_EQ(item->IsChecked(), i == 1) << labels[i];
        // Ties the labels to chartAxes by position, so both must keep the same order.
        EXPECT_EQ(zek::ui::ChosenAxis(item->GetId()), zek::chart::chartAxes[i]);
    }
    // An id that belongs to no axis gives an empty result.
    EXPECT_FALSE(zek::ui::ChosenAxis(zek::ui::kMenuSaveChartPicture));
}

// Button and timer are driven with made-up events, so no test waits out the five-second interval.
class AutoRefresh : public ChartPage {
protected:
    // Takes the first button among the chart panel's siblings, or null if there is none; another
    // button placed before it would be found instead.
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
        // Carries the id of the refresh timer but does not need it to be running, so a late tick
        // can be imitated after a stop.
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

    // Stopped first, so that a running timer afterwards can only have been started by the tick.
    state().refreshTimer->Stop();
    Tick();  // a tick while on draws and arms the next one
    EXPECT_TRUE(state().refreshTimer->IsRunning());

    Click();
    EXPECT_EQ(Button()->GetLabel(), wxString::FromUTF8("WŁĄCZ"));
    EXPECT_FALSE(state().refreshTimer->IsRunning());
    Tick();  // one already due when switched off does nothing
    EXPECT_FALSE(state().refreshTimer->IsRunning());
}

TEST_F(AutoRefresh, AViewReachingTheLastRowFollowsNewRowsWhileOn) {
    auto records = [](int from, int to) {
        std::vector<std::string> texts;
        for (int n = from; n <= to; ++n) texts.push_back(Record(n, 20.0 + n * 0.1, 21.0));
        return texts;
    };
    StoreRecords(records(1, 30));
    state().chart.channelMask = 0x01;
    state().modeNotebook->SetSelection(zek::program::kGraphicPage);
    ASSERT_TRUE(PumpUntil([] { return state().chart.composedDrawn; }));
    // A zoomed view whose end, 30, equals the row count; reaching the last row is what makes it
    // follow.
    state().chart.view = {false, {10, 30}, 30};

    Click();  // on
    Tick();
    EXPECT_EQ(state().chart.shownRows, (zek::chart::RowSpan{10, 30}));
    StoreRecords(records(31, 35));
    Tick();
    // Five rows were added, so both ends move by five: 10 to 15 and 30 to 35.
    EXPECT_EQ(state().chart.shownRows, (zek::chart::RowSpan{15, 35})) << "followed, same width";

    Click();  // off
    StoreRecords(records(36, 40));
    state().chartPanel->Refresh();
    // Waits until the chart has taken in all 40 rows; before that the unchanged span would say
    // nothing.
    ASSERT_TRUE(PumpUntil([] { return state().chart.readings.Rows().size() == 40; }));
    EXPECT_EQ(state().chart.shownRows, (zek::chart::RowSpan{15, 35})) << "stays on its rows";
    // The view ends at 35 of 40 rows, so switching on again must not pull it to the end.
    Click();  // on again: the view no longer reaches the last row
    StoreRecords(records(41, 42));
    Tick();
    EXPECT_EQ(state().chart.shownRows, (zek::chart::RowSpan{15, 35}));
}

TEST_F(AutoRefresh, TimedRedrawsShowRecordsAsTheyArrive) {
    zek::test::FakeThermometer device;
    // Lets the search find the fake device. Declared after it, so the ports are restored before
    // the device goes.
    zek::test::ScopedPorts ports(device.path());
    ClickTool(frame, zek::ui::kToolSearch);
    ASSERT_TRUE(PumpUntil([] { return state().link.linkActive.load() == 1; }));
    state().modeNotebook->SetSelection(1);
    state().chart.channelMask = 0xFF;
    for (int i = 0; i < 3; ++i) device.SendUnasked();
    // Records arrive through the link on their own time, so the tick must wait until the table
    // holds all of them.
    ASSERT_TRUE(PumpUntil([] { return state().table.RowCount() == 3; }));
    Click();
    Tick();
    // Read straight after the tick with no events pumped, so the drawing has to happen within the
    // tick.
    EXPECT_EQ(state().chart.scale.range.chartPoints, 3);
    for (int i = 0; i < 4; ++i) device.SendUnasked();
    ASSERT_TRUE(PumpUntil([] { return state().table.RowCount() == 7; }));
    Tick();
    EXPECT_EQ(state().chart.scale.range.chartPoints, 7);
}

}  // namespace

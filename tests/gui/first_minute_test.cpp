// What a user sees in the first minute: every cell whole, the newest row in view, the sensor
// tools showing their state, nothing clipped, the keyboard commands, and a chart that repaints
// only when asked.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include "dialog_expectations.h"
#include "fake_thermometer.h"
#include "gui_test_support.h"
#include "open_frame.h"
#include "journeys/screenshot.h"
#include "measure/measurement_file.h"
#include "measure/record_parser.h"
#include "measure/widest_fields.h"
#include "program/measurement_grid_table.h"
#include "program/notebook_pages.h"
#include "program/obsluga_uart.h"
#include "program/program_state.h"
#include "program/visible_state.h"
#include "program/wykresy.h"
#include "support/scratch_folder.h"
#include "ui/control_ids.h"

namespace {

using zek::program::state;
using zek::test::ClickTool;
using zek::test::PumpFor;
using zek::test::PumpUntil;

using zek::test::OpenFrame;

// Shared fixture for the tests below. Rows enter as record text through ParsePending into the
// shared state().table, and the grid is refreshed from there. The helpers then measure the live
// controls of `frame`, so events have to be pumped between a change and a measurement.
class FirstMinute : public zek::test::MainWindowTest<OpenFrame> {
protected:
    wxGrid* Grid() { return frame->m_measurementGrid; }

    // Numbers the new records on from the table's row count, so repeated calls make one unbroken
    // series: after AddRows(30), AddRows(1) parses record 31 alone.
    void AddRows(int count) {
        const int first = static_cast<int>(state().table.RowCount()) + 1;
        for (int n = first; n < first + count; ++n) {
            zek::measure::ParsePending(zek::test::RecordText(n), state().table);
        }
        // One refresh for the whole batch. A test that wants many separate refreshes has to call
        // AddRows many times.
        zek::program::RefreshMeasurementGrid();
        // Gives layout and scrolling time to happen before a caller reads any geometry.
        PumpFor(std::chrono::milliseconds(30));
    }

    // The pixel row of the whole grid that now lies at the top of the view; 0 means scrolled fully
    // up.
    int ViewTop() {
        int top = 0;
        Grid()->CalcUnscrolledPosition(0, 0, nullptr, &top);
        return top;
    }

    // CellToRect answers in unscrolled coordinates, the same as ViewTop(), so the two compare
    // directly. The height is that of the cells' window alone, without the column labels.
    bool RowWhollyInView(int row) {
        const wxRect cell = Grid()->CellToRect(row, 0);
        const int height = Grid()->GetGridWindow()->GetClientSize().GetHeight();
        // GetBottom() is the last pixel inside the cell, hence the strict comparison: with the
        // view at 0 and 100 high, a row ending at 99 is whole and one ending at 100 is not.
        return cell.GetTop() >= ViewTop() && cell.GetBottom() < ViewTop() + height;
    }

    // Bit n of the mask belongs to the tool with id kToolSensor1 + n. Equality is tested for all
    // eight, so a tool pressed with its bit clear fails just as one released with its bit set.
    void ExpectToolsMatchMask(const char* when) {
        const int mask = state().chart.channelMask;
        for (int sensor = 0; sensor < 8; ++sensor) {
            EXPECT_EQ(frame->m_sensorToolBar->GetToolState(zek::ui::kToolSensor1 + sensor),
                      (mask & (1 << sensor)) != 0)
                << "sensor " << sensor + 1 << " " << when;
        }
    }

    // Every control lies whole inside the window's client area and shows its text whole.
    void ExpectNothingClipped(const char* when) {
        const wxRect client(frame->GetClientAreaOrigin(), frame->GetClientSize());
        std::vector<wxWindow*> controls = {frame->m_mainToolBar,   frame->m_modeNotebook,
                                           frame->m_loadGauge,     frame->m_titleText,
                                           frame->m_measurementGrid, frame->m_comStatusText,
                                           frame->m_portSettingsText};
        // Only the page in front is measured, so the list is swapped for the chart page's
        // controls; the main tool bar is checked on both.
        if (frame->m_modeNotebook->GetSelection() == zek::program::kGraphicPage) {
            controls = {frame->m_mainToolBar, frame->m_chartPanel, frame->m_sensorToolBar,
                        frame->m_autoRefreshText, frame->m_autoRefreshButton};
        }
        for (wxWindow* control : controls) {
            // The controls need not share a parent, so each position goes through screen
            // coordinates into the frame's own before it is compared.
            const wxRect rect(frame->ScreenToClient(control->GetScreenPosition()),
                              control->GetSize());
            EXPECT_TRUE(client.Contains(rect))
                << when << ": " << control->GetClassInfo()->GetClassName() << " at " << rect.x
                << "," << rect.y << " " << rect.width << "x" << rect.height << " outside "
                << client.width << "x" << client.height;
            // A control narrower than its best size cuts its text. The grid, chart, notebook and
            // gauge are left out below because their best width does not measure a text to be
            // shown whole.
            const wxSize best = control->GetBestSize();
            if (control != frame->m_measurementGrid && control != frame->m_chartPanel &&
                control != frame->m_modeNotebook && control != frame->m_loadGauge) {
                EXPECT_GE(control->GetSize().GetWidth(), best.GetWidth())
                    << when << ": " << control->GetClassInfo()->GetClassName() << " cut";
            }
        }
        // Measured from a given long text and not from what the field happens to hold, so the
        // check means the same whatever status is showing.
        const wxSize status = frame->m_comStatusText->GetSizeFromText(wxString::FromUTF8("COM254  OK"));
        EXPECT_GE(frame->m_comStatusText->GetSize().GetWidth(), status.GetWidth()) << when;
    }
};

TEST_F(FirstMinute, EveryColumnFitsItsWidestTextInTheCellFont) {
    wxGrid* grid = Grid();
    const wxFont font = grid->GetDefaultCellFont();
    // The least width of each column in pixels. A column may be wider when the font needs it, but
    // not narrower.
    const int given[] = {60, 90, 70, 70, 70, 70, 70, 70, 70, 80};
    for (int col = 0; col < 10; ++col) {
        EXPECT_GE(grid->GetColSize(col), given[col]) << "column " << col;
        const auto samples = zek::measure::WidestFieldTexts(static_cast<std::size_t>(col));
        // Without samples the loop below would pass having tested nothing.
        ASSERT_FALSE(samples.empty());
        for (const std::string& bytes : samples) {
            int width = 0;
            // From8BitData turns each byte into one character, so bytes that are not valid UTF-8
            // still give a text to measure. A text 70 pixels wide needs a column of at least 73.
            grid->GetTextExtent(wxString::From8BitData(bytes.data(), bytes.size()), &width,
                                nullptr, nullptr, nullptr, &font);
            // The renderer keeps a pixel from each side and the grid line takes one.
            EXPECT_GE(grid->GetColSize(col), width + 3) << bytes;
        }
    }
    int labelWidth = 0;
    const wxFont labelFont = grid->GetLabelFont();
    grid->GetTextExtent("65535", &labelWidth, nullptr, nullptr, nullptr, &labelFont);
    // The label column is at least 50 wide and grows with the font: a label text of 46 or less is
    // content with 50, one of 52 needs 56.
    EXPECT_GE(grid->GetRowLabelSize(), std::max(50, labelWidth + 4));
    // With dragging off, the widths checked above cannot be made too small by the user afterwards.
    EXPECT_FALSE(grid->CanDragColSize(0));
    EXPECT_FALSE(grid->CanDragRowSize(0));
}

TEST_F(FirstMinute, TheDefaultWindowShowsTheWholeTable) {
    AddRows(40);  // the vertical scroll bar is there too
    wxGrid* grid = Grid();
    int columns = 0;
    for (int col = 0; col < grid->GetNumberCols(); ++col) columns += grid->GetColSize(col);
    // The cells' window excludes the row labels and the scroll bar, so its width is compared with
    // the sum of the columns alone.
    EXPECT_GE(grid->GetGridWindow()->GetClientSize().GetWidth(), columns)
        << "no horizontal scroll bar needed";
    int virtualWidth = 0;
    grid->GetVirtualSize(&virtualWidth, nullptr);
    EXPECT_LE(virtualWidth, grid->GetClientSize().GetWidth());
    EXPECT_GE(frame->GetSize().GetWidth(), 800);
    EXPECT_GE(frame->GetSize().GetHeight(), 620);
}

TEST_F(FirstMinute, NothingClippedAtTheDefaultAndTheSmallestSize) {
    const wxSize least = frame->GetMinSize();
    EXPECT_GE(least.GetWidth(), 800);
    EXPECT_GE(least.GetHeight(), 620);
    // ChangeValue sets the text without sending a text event, so nothing listening for edits
    // reacts to it.
    state().comStatusCtrl->ChangeValue(wxString::FromUTF8("COM254  OK"));
    // Both sizes are copied into the list before the loop starts, so the first SetSize does not
    // alter what is tested.
    for (const wxSize size : {frame->GetSize(), least}) {
        frame->SetSize(size);
        // Without a window manager the toolkit takes the new size in its own time.
        EXPECT_TRUE(PumpUntil([&] {
            // Waits for the grid's place as well as the frame's size: the frame can report its new
            // size before its children have been laid out.
            const wxRect client(frame->GetClientAreaOrigin(), frame->GetClientSize());
            return frame->GetSize() == size &&
                   client.Contains(wxRect(frame->ScreenToClient(Grid()->GetScreenPosition()),
                                          Grid()->GetSize()));
        }));
        // Both pages with both labels at each size, because the button's needed width changes with
        // its text. SetLabel changes only the text and does not switch the automatic refresh.
        for (int page : {zek::program::kTextPage, zek::program::kGraphicPage}) {
            frame->m_modeNotebook->SetSelection(static_cast<size_t>(page));
            for (const wxString& label : {zek::program::AutoRefreshOffLabel(),
                                          zek::program::AutoRefreshOnLabel()}) {
                frame->m_autoRefreshButton->SetLabel(label);
                PumpFor(std::chrono::milliseconds(30));
                const std::string when = std::to_string(size.x) + "x" + std::to_string(size.y) +
                                         " page " + std::to_string(page) + " " +
                                         label.utf8_string();
                ExpectNothingClipped(when.c_str());
            }
        }
    }
}

// The smallest window shows every column with no sideways scrolling; a larger one, as when
// maximised, gives the grid the page's free room in height and width, the columns keeping
// their widths.
TEST_F(FirstMinute, TheGridShowsEveryColumnAtTheSmallestSizeAndFillsALargerPage) {
    AddRows(100);
    wxGrid* grid = Grid();
    std::vector<int> widths;
    // Taken before any resizing, as the reference that both sizes are held to.
    for (int col = 0; col < grid->GetNumberCols(); ++col) widths.push_back(grid->GetColSize(col));
    const wxSize least = frame->GetMinSize();
    wxSize gridAtLeast;
    // The smallest size has to come first: its pass records gridAtLeast, which the larger pass
    // compares against.
    for (const wxSize size : {least, wxSize(1280, 1005)}) {
        frame->SetSize(size);
        // Without a window manager the toolkit takes the new size in its own time.
        ASSERT_TRUE(PumpUntil([&] {
            // Frame, notebook, page and grid are each waited for, since the layout passes down
            // through them. The slack of 10 and 60 pixels leaves room for the notebook's borders
            // and tabs, while the grid must be exactly 4 narrower than its page.
            const wxSize page = frame->m_textPage->GetClientSize();
            const wxSize book = frame->m_modeNotebook->GetSize();
            return frame->GetSize() == size &&
                   book.GetWidth() == frame->GetClientSize().GetWidth() &&
                   page.GetWidth() >= book.GetWidth() - 10 &&
                   page.GetHeight() >= book.GetHeight() - 60 &&
                   grid->GetSize().GetWidth() == page.GetWidth() - 4;
        })) << size.x << "x" << size.y;
        const std::string when = std::to_string(size.x) + "x" + std::to_string(size.y);
        int virtualWidth = 0;
        grid->GetVirtualSize(&virtualWidth, nullptr);
        // The label width is added back to the cells' window, giving the room the grid has once
        // the vertical scroll bar has taken its share.
        EXPECT_LE(virtualWidth, grid->GetGridWindow()->GetClientSize().GetWidth() +
                                    grid->GetRowLabelSize())
            << when << ": every column in view";
        for (int col = 0; col < grid->GetNumberCols(); ++col) {
            EXPECT_EQ(grid->GetColSize(col), widths[static_cast<std::size_t>(col)]) << when;
        }
        if (size == least) {
            gridAtLeast = grid->GetSize();
            continue;
        }
        // The growth expected is that of the window, less 10 pixels of slack. With a least height
        // of 620 the window gains 385, so the grid must gain at least 375.
        EXPECT_GE(grid->GetSize().GetHeight(), gridAtLeast.GetHeight() + 1005 - least.y - 10)
            << when << ": the grid takes the added height";
        EXPECT_GE(grid->GetSize().GetWidth(), gridAtLeast.GetWidth() + 1280 - least.x - 10)
            << when << ": the grid takes the added width";
    }
}

TEST_F(FirstMinute, TheGridFollowsTheNewestRowUnlessScrolledUp) {
    AddRows(30);
    // Rows count from 0, so the thirtieth is row 29.
    EXPECT_TRUE(RowWhollyInView(29)) << "following from the start";
    AddRows(1);
    EXPECT_TRUE(RowWhollyInView(30));

    Grid()->Scroll(0, 0);  // the user reads the first rows
    PumpFor(std::chrono::milliseconds(30));
    // The position is remembered after pumping, so that the later comparison is with where the
    // view really came to rest.
    const int readingAt = ViewTop();
    AddRows(5);
    EXPECT_EQ(ViewTop(), readingAt) << "the view stays where the user put it";
    // 30 + 1 + 5 rows make row 35 the newest, and it has to stay out of sight while the user reads
    // the top.
    EXPECT_FALSE(RowWhollyInView(35));

    // Having the last row in view again is what resumes the following; no other command is given.
    Grid()->MakeCellVisible(Grid()->GetNumberRows() - 1, 0);  // back to the end
    PumpFor(std::chrono::milliseconds(30));
    AddRows(3);
    EXPECT_TRUE(RowWhollyInView(Grid()->GetNumberRows() - 1)) << "following again";
}

TEST_F(FirstMinute, AStreamReachesTheGridAtItsOwnPaceAndNoRowIsMissed) {
    // Records on every tick: the grid catches up within the stream interval.
    for (int n = 1; n <= 40; ++n) {
        zek::measure::ParsePending(zek::test::RecordText(n), state().table);
        zek::program::FollowMeasurementStream();
    }
    EXPECT_TRUE(PumpUntil([&] {
        // A call made too soon after the last update may leave the grid behind, so the wait itself
        // goes on calling until the row counts agree.
        zek::program::FollowMeasurementStream();
        return Grid()->GetNumberRows() == static_cast<int>(state().table.Rows());
    }));
    // Row 39 holds record 40, and the first seven characters of a record are its first column. A
    // lost or doubled record would shift this row.
    EXPECT_EQ(Grid()->GetCellValue(39, 0), wxString::FromUTF8(zek::test::RecordText(40).substr(0, 7)));
    EXPECT_TRUE(RowWhollyInView(Grid()->GetNumberRows() - 1));
}

TEST_F(FirstMinute, AfterALoadTheViewStartsAtTheFirstRow) {
    AddRows(60);
    // The view must have left the top first, or finding it at 0 after the load would prove
    // nothing.
    ASSERT_GT(ViewTop(), 0);
    zek::test::ScratchFolder folder;
    const auto file = folder.path() / "pomiary.txt";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is read back.
    std::ofstream(file, std::ios::binary) << zek::measure::SerializeTable(state().table);
    // Reads by path, without the file dialog. The file holds the same 60 rows as the table, so
    // appending gives 120.
    ObslugaUART().ReadMeasurementFile(wxString::FromUTF8(file.string()));
    PumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ(state().table.RowCount(), 120u) << "appended to the rows already there";
    EXPECT_EQ(ViewTop(), 0);
}

TEST_F(FirstMinute, SensorToolsLookPressedExactlyWhileTheirLineIsOn) {
    ExpectToolsMatchMask("at start");
    ClickTool(frame, zek::ui::kToolSensor1 + 2);
    ClickTool(frame, zek::ui::kToolSensor1 + 7);
    ExpectToolsMatchMask("after two clicks");
    // Tools 2 and 7 counted from 0: 0x04 + 0x80 = 0x84. As a click toggles its bit, this also
    // requires that no line was on at the start.
    EXPECT_EQ(state().chart.channelMask, 0x84);
    frame->m_modeNotebook->SetSelection(zek::program::kGraphicPage);
    frame->m_modeNotebook->SetSelection(zek::program::kTextPage);
    ExpectToolsMatchMask("after page changes");
    AddRows(3);
    // On the text page this tool clears the table, and it asks first. The answer is Yes, so the
    // clear really happens before the tools are compared with the mask.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolRefresh),
                  zek::test::ExpectMessage(wxID_YES,
                                           "Czy usunąć z tabeli wyniki dotychczasowych pomiarów?",
                                           "Pytanie"));
    ExpectToolsMatchMask("after a clear");
    // The dialog is answered with Cancel, so what is checked is that the click and the dialog
    // leave the sensor tools alone.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolLoad),
                  zek::test::ExpectFileDialog(wxEmptyString, wxID_CANCEL));
    ExpectToolsMatchMask("after a load");
    ClickTool(frame, zek::ui::kToolSensor1 + 2);
    ExpectToolsMatchMask("after a third click");
    // The second click on the same tool takes its bit away again: 0x84 without 0x04 is 0x80.
    EXPECT_EQ(state().chart.channelMask, 0x80);
}

TEST_F(FirstMinute, AppendingRowsDoesNotRepaintTheChart) {
    AddRows(25);
    int paints = 0;
    // Counts the paints and then skips the event, so the panel's own paint handler still runs and
    // the chart is drawn as usual.
    frame->m_chartPanel->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    // Turning to the page paints the chart, and the window may take a while to settle: only
    // the paints after that count.
    frame->m_modeNotebook->SetSelection(zek::program::kGraphicPage);
    ASSERT_TRUE(PumpUntil([&paints] { return paints > 0; })) << "turning to the page paints";
    ASSERT_TRUE(zek::test::PumpUntilSettled(paints));
    paints = 0;
    // Twenty refreshes of one row each and not one of twenty, so a repaint tied to each append
    // would show up.
    for (int i = 0; i < 20; ++i) AddRows(1);
    // A paint may still be queued after the last append; the count is read only once it has
    // stopped changing.
    ASSERT_TRUE(zek::test::PumpUntilSettled(paints));
    EXPECT_EQ(paints, 0) << "rows appended with the automatic refresh off";
    // With the chart page in front, the same tool repaints the chart and asks no question, unlike
    // on the text page.
    ClickTool(frame, zek::ui::kToolRefresh);
    EXPECT_TRUE(PumpUntil([&paints] { return paints > 0; })) << "the refresh tool still paints";
    frame->m_modeNotebook->SetSelection(zek::program::kTextPage);
    // Nothing is pumped after the page change, so the grid must have caught up by the time
    // SetSelection returns.
    EXPECT_EQ(Grid()->GetNumberRows(), static_cast<int>(state().table.Rows()))
        << "the grid catches up when its page is turned to";
    EXPECT_TRUE(RowWhollyInView(Grid()->GetNumberRows() - 1));
}

TEST_F(FirstMinute, WithoutAnyLineTheChartSaysHowToChooseOne) {
    AddRows(5);
    // Counts the pixels of exactly the colour C0C0C0 in a box whose right and lower limits are not
    // included.
    const auto grey = [](const wxImage& picture, int fromX, int toX, int fromY, int toY) {
        long count = 0;
        for (int y = fromY; y < toY; ++y) {
            for (int x = fromX; x < toX; ++x) {
                if (picture.GetRed(x, y) == 0xC0 && picture.GetGreen(x, y) == 0xC0 &&
                    picture.GetBlue(x, y) == 0xC0) {
                    ++count;
                }
            }
        }
        return count;
    };
    // Sets the shared mask and leaves it set; the drawing goes to a bitmap of its own, so the
    // window plays no part.
    const auto draw = [](int mask) {
        state().chart.channelMask = mask;
        wxBitmap target(700, 500, 24);
        {
            // The inner block ends the device context before the bitmap is converted, as a bitmap
            // should not be read while still selected into one.
            wxMemoryDC dc(target);
            Wykresy().DrawChart(dc);
        }
        return target.ConvertToImage();
    };
    // Between the grid lines at y 210 and 260, around the plot's centre (355, 245); the
    // vertical grid lines cross the box in both pictures.
    const wxImage withHint = draw(0x00);
    // The same box with one line on is the baseline: grid lines crossing it count in both pictures
    // and cancel out, leaving the hint's pixels as the difference.
    const wxImage withLine = draw(0x01);
    EXPECT_GT(grey(withHint, 215, 495, 237, 254), grey(withLine, 215, 495, 237, 254) + 100)
        << "the hint in the axes' colour in the middle of the plot, only while no line is on";
    // The two end boxes lie equally far from the centre, 355 - 215 = 495 - 355 = 140. Text set off
    // to one side would add grey at one end only.
    EXPECT_EQ(grey(withHint, 215, 285, 237, 254) > grey(withLine, 215, 285, 237, 254),
              grey(withHint, 425, 495, 237, 254) > grey(withLine, 425, 495, 237, 254))
        << "centred: both ends marked alike";
}

// Keys as the X server delivers them, through GTK and the window's accelerators.
class Keyboard : public FirstMinute {
protected:
    // Ctrl + `key`, once the window has the keyboard; returns when the window has taken the
    // key's release, so whatever the press did has been done.
    void Press(int key) {
        wxUIActionSimulator keys;
        keys.MouseMove(frame->GetScreenPosition() + wxPoint(200, 10));
        // After a dialog has gone the window gets the keyboard back only once the X server's
        // focus events have come through; on a busy machine that takes a while.
        ASSERT_TRUE(
            PumpUntil([this] { return frame->IsActive() && wxWindow::FindFocus() != nullptr; }))
            << "the window never got the keyboard back";
        // The watch must exist before the key is sent, or a quick release could pass unseen and
        // the wait below would run out.
        KeyReleaseWatch release(key);
        keys.Char(key, wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&release] { return release.seen(); }))
            << "the key never reached the window";
    }

private:
    // Sees the release of `key` on its way to any window of the program.
    class KeyReleaseWatch : public wxEventFilter {
    public:
        // Registers this very object, which must therefore stay alive and in place until the
        // destructor takes it off the list again.
        explicit KeyReleaseWatch(int key) : key_(key) { wxEvtHandler::AddFilter(this); }
        ~KeyReleaseWatch() override { wxEvtHandler::RemoveFilter(this); }
        // A copy would not be registered, yet its destructor would try to remove it, so copying is
        // ruled out.
        KeyReleaseWatch(const KeyReleaseWatch&) = delete;
        KeyReleaseWatch& operator=(const KeyReleaseWatch&) = delete;

        // Called for events before their normal handling. Returning Event_Skip lets each one go on
        // its way, so watching does not alter what the key does.
        int FilterEvent(wxEvent& event) override {
            // The type is tested first, which makes the cast valid. Comparing the code keeps the
            // release of Ctrl itself from ending the wait early.
            if (event.GetEventType() == wxEVT_KEY_UP &&
                static_cast<wxKeyEvent&>(event).GetKeyCode() == key_) {
                seen_ = true;
            }
            return Event_Skip;
        }
        bool seen() const { return seen_; }

    private:
        int key_;
        bool seen_ = false;
    };
};

TEST_F(Keyboard, CtrlPageDownAndUpSwitchPagesOncePerPress) {
    frame->Raise();
    // The focus starts in the grid, which has uses of its own for the page keys, so the command
    // must work from there too.
    frame->m_measurementGrid->SetFocus();
    Press(WXK_PAGEDOWN);
    EXPECT_EQ(frame->m_modeNotebook->GetSelection(), zek::program::kGraphicPage);
    Press(WXK_PAGEUP);
    EXPECT_EQ(frame->m_modeNotebook->GetSelection(), zek::program::kTextPage);
}

TEST_F(Keyboard, CtrlSSavesAndCtrlOLoadsAsTheirTools) {
    frame->m_measurementGrid->SetFocus();
    // The table is empty, so saving ends in this message and no file dialog opens. The macro also
    // fails when the expected dialog never appears. Letters are given as capitals because key
    // release events report them so.
    wxTEST_DIALOG(Press('S'), zek::test::ExpectMessage(wxID_OK, "Brak danych do zapisu",
                                                       "Informacja"));
    wxTEST_DIALOG(Press('O'), zek::test::ExpectFileDialog(wxEmptyString, wxID_CANCEL));
}

TEST_F(Keyboard, CtrlCommaOpensTheSensorSettings) {
    frame->m_measurementGrid->SetFocus();
    wxTEST_DIALOG(Press(','), zek::test::ExpectSensorNames({}, {}, wxID_CANCEL));
}

}  // namespace

namespace {

// Run with GDK_SCALE=2 (a CTest entry of its own): a screen of twice the density.
class HighDensity : public FirstMinute {};

// Only the two colours, exactly, along a vertical cut of `width` device pixels through a
// horizontal line: a picture made at the lower density and stretched would blur the edges.
long BlurredPixels(const wxImage& picture, int x, int fromY, int toY) {
    // Looks at the red channel alone, which is enough to tell black from the grey of the lines.
    // Unlike the box counts above, toY is included.
    long blurred = 0;
    for (int y = fromY; y <= toY; ++y) {
        const unsigned char r = picture.GetRed(x, y);
        if (r != 0 && r != 0xC0) ++blurred;
    }
    return blurred;
}

// The window's pixels as the screen holds them: at twice the density, twice as many.
wxImage ReadBackDevicePixels(wxWindow* window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdkWindow, 0, 0,
                                                   gdk_window_get_width(gdkWindow),
                                                   gdk_window_get_height(gdkWindow));
    // An empty picture has width 0, so the caller's width comparison fails in place of a crash
    // here.
    if (!pixbuf) return {};
    // The size is taken from the picture received, because the one asked for is in logical units
    // and the picture is in device pixels.
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    wxImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows may be padded, so the step from one to the next is the stride and not width
            // times channels: 5 pixels of 3 bytes fill 15 bytes, but the next row may start at 16.
            // A fourth channel, if there is one, is skipped.
            const guchar* p = pixels + y * stride + x * channels;
            picture.SetRGB(x, y, p[0], p[1], p[2]);
        }
    }
    // The caller owns the pixbuf, and `pixels` points into it, so it is released only after the
    // last pixel has been copied.
    g_object_unref(pixbuf);
    return picture;
}

TEST_F(HighDensity, TheChartIsComposedAtTheScreensDensityAndNothingIsClipped) {
    ASSERT_EQ(frame->GetContentScaleFactor(), 2.0) << "run with GDK_SCALE=2";
    AddRows(5);
    // One line is on, so the hint for an empty chart is not drawn.
    state().chart.channelMask = 0x01;

    // As the paint handler draws: onto a target of the window's density, 700 x 500 logical.
    wxBitmap target;
    // 700 x 500 logical at a factor of 2 gives a bitmap of 1400 x 1000 device pixels.
    target.CreateWithDIPSize(wxSize(700, 500), frame->GetContentScaleFactor(), 24);
    {
        wxMemoryDC dc(target);
        Wykresy().DrawChart(dc);
    }
    const wxImage picture = target.ConvertToImage();
    ASSERT_EQ(picture.GetWidth(), 1400);
    // The lowest horizontal grid line, one logical pixel about y 410, covers device rows 819
    // and 820 and nothing beside them.
    EXPECT_EQ(BlurredPixels(picture, 650, 810, 830), 0);
    // The absence of blur alone would also hold for a missing or misplaced line, so the exact rows
    // are checked too: black, two of grey, black.
    EXPECT_EQ(picture.GetRed(650, 818), 0x00);
    EXPECT_EQ(picture.GetRed(650, 819), 0xC0);
    EXPECT_EQ(picture.GetRed(650, 820), 0xC0);
    EXPECT_EQ(picture.GetRed(650, 821), 0x00);

    frame->m_modeNotebook->SetSelection(zek::program::kGraphicPage);
    for (const wxString& label :
         {zek::program::AutoRefreshOffLabel(), zek::program::AutoRefreshOnLabel()}) {
        frame->m_autoRefreshButton->SetLabel(label);
        PumpFor(std::chrono::milliseconds(50));
        ExpectNothingClipped(label.utf8_string().c_str());
    }
    frame->m_modeNotebook->SetSelection(zek::program::kTextPage);
    PumpFor(std::chrono::milliseconds(50));
    ExpectNothingClipped("text page");
    // Carries out pending repaints at once, so the pixels read next show the text page as it now
    // stands.
    frame->Update();
    const wxImage screen = ReadBackDevicePixels(frame);
    EXPECT_EQ(screen.GetWidth(), 2 * frame->GetSize().GetWidth());
    zek::test::KeepScreenshot(screen, "gdk-scale-2");
}

}  // namespace

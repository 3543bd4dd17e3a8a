// The main window as built: controls, texts, ids, grid set-up, pages; the timers created once
// at the first activation and routed by id; the close sequence; a start without bitmaps.

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include "dialog_expectations.h"
#include "gui_test_support.h"
#include "open_frame.h"
#include "program/program_state.h"
#include "support/scratch_folder.h"
#include "ui/control_ids.h"
#include "ui/tool_bitmap.h"

namespace {

using zek::program::state;
using zek::test::Activate;
using zek::test::PumpUntil;

// Compares a live main window with literal texts, ids, sizes and colours, so that an unintended
// change in any of them fails a test. The MainWindow fixture hands over a frame that is already
// activated, and the program state points to the same controls and to the timers made at that
// activation. Timer events end in the counting handlers of InspectableFrame instead of the
// program's own. The last two tests do without the fixture, because one needs a window never
// activated and the other a start from a different folder. Expected texts with Polish letters pass
// through U, which decodes them as UTF-8 whatever the locale.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Opens the window's controls to the test and counts which tick handler a timer event reaches.
class InspectableFrame : public zek::test::OpenFrame {
public:
    explicit InspectableFrame(wxWindow* parent) : OpenFrame(parent) {}

    // Index i belongs to the timer with id 6000 + i, so ticks[2] counts the events of timer 6002.
    std::array<int, 3> ticks{};  // scan, refresh, rx

protected:
    // None of the three overrides calls its base, so a tick in these tests runs none of the
    // program's own timer work.
    void OnScanTimer(wxTimerEvent&) override { ++ticks[0]; }
    void OnRefreshTimer(wxTimerEvent&) override { ++ticks[1]; }
    void OnRxTimer(wxTimerEvent&) override { ++ticks[2]; }
};

using MainWindow = zek::test::MainWindowTest<InspectableFrame>;

TEST_F(MainWindow, TitleSizeAndPages) {
    EXPECT_EQ(frame->GetTitle(), "ZEK6418");
    // Lower bounds rather than exact sizes, so a theme or font that makes the controls need more
    // room still passes.
    EXPECT_GE(frame->GetMinSize().GetWidth(), 800);
    EXPECT_GE(frame->GetMinSize().GetHeight(), 620);
    EXPECT_GE(frame->GetSize().GetWidth(), 800);
    EXPECT_GE(frame->GetSize().GetHeight(), 620);
    EXPECT_EQ(frame->GetToolBar(), nullptr) << "toolbars are ordinary children, not the frame's";

    wxNotebook* book = frame->m_modeNotebook;
    // Fatal on a mismatch, because the lines below index the pages.
    ASSERT_EQ(book->GetPageCount(), 2u);
    EXPECT_EQ(book->GetPageText(0), "Tryb Tekstowy");
    EXPECT_EQ(book->GetPageText(1), "Tryb Graficzny");
    EXPECT_EQ(book->GetPage(0), frame->m_textPage);
    EXPECT_EQ(book->GetPage(1), frame->m_graphicPage);
    EXPECT_EQ(book->GetSelection(), 0);
}

// The about box names the version the build was configured with, not one written into it.
TEST_F(MainWindow, AboutBoxShowsTheBuildVersion) {
    // The compiler joins the adjacent literals into one, which requires ZEK_EXPECTED_VERSION to be
    // a string literal itself.
    const std::string about = std::string("Program demonstracyjny dla\n"
                                          "8-kanałowego termometru PC\n"
                                          "v." ZEK_EXPECTED_VERSION "\n"
                                          "\n"
                                          "opracowanie: zespół projektu ZEK6418\n"
                                          "licencja: GPL-3.0-or-later\n"
                                          "https://zek6418.example.org");
    // The click opens a modal box that would wait for an answer. wxTEST_DIALOG catches it, the
    // expectation answers with wxID_OK, and the test fails if no such box appears.
    wxTEST_DIALOG(zek::test::ClickTool(frame, zek::ui::kToolAbout),
                  zek::test::ExpectMessage(wxID_OK, about.c_str(), "Informacja o programie"));
}

TEST_F(MainWindow, ToolbarsCarryTheirIdsHelpAndSeparators) {
    struct Tool {
        int id;
        const char* help;
    };
    // Listed in the order of the bar. The ids are written as numbers so that a changed constant is
    // noticed here; 1014 follows 1005 because 1006 to 1013 belong to the eight sensor tools.
    const Tool mainTools[] = {
        {1000, "automatyczne wyszukiwanie podłączonych termometrów"},
        {1001, "ręczne wyzwalanie pomiaru"},
        {1002, "odśwież"},
        {1003, "zapis pliku pomiarów na dysk"},
        {1004, "odczyt z dysku pliku pomiarów"},
        {1005, "informacje o programie"},
        {1014, "Ustawienia czujników"},
    };
    wxToolBar* bar = frame->m_mainToolBar;
    // Must hold before the loop, which asks for a tool at every position of the table.
    ASSERT_EQ(bar->GetToolsCount(), std::size(mainTools));
    for (std::size_t pos = 0; pos < std::size(mainTools); ++pos) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(pos));
        EXPECT_EQ(tool->GetId(), mainTools[pos].id);
        EXPECT_EQ(tool->GetShortHelp(), U(mainTools[pos].help));
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
    }

    wxToolBar* sensors = frame->m_sensorToolBar;
    ASSERT_EQ(sensors->GetToolsCount(), 15u) << "eight tools with a separator between each two";
    for (int pos = 0; pos < 15; ++pos) {
        const wxToolBarToolBase* tool = sensors->GetToolByPos(pos);
        // Tools stand at even positions and separators at odd ones, which gives 8 + 7 = 15
        // entries.
        if (pos % 2 == 1) {
            EXPECT_TRUE(tool->IsSeparator()) << "position " << pos;
            continue;
        }
        // Position 0 is sensor 1 with id 1006; position 14 gives 14 / 2 + 1 = 8, so id 1013 and
        // help text T8.
        const int sensor = pos / 2 + 1;
        EXPECT_EQ(tool->GetId(), 1005 + sensor);
        EXPECT_EQ(tool->GetShortHelp(), wxString::Format("T%d", sensor));
    }
}

// Searches depth first and returns the first GtkToolbar at or below the widget, or null when there
// is none. The search is needed because the handle of a wxToolBar need not be the GtkToolbar
// itself.
GtkToolbar* GtkToolbarIn(GtkWidget* widget) {
    if (GTK_IS_TOOLBAR(widget)) return GTK_TOOLBAR(widget);
    GtkToolbar* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child && !found; child = child->next) {
            found = GtkToolbarIn(GTK_WIDGET(child->data));
        }
        // GTK allocates this list for the caller, so it is freed here; the widgets in it still
        // belong to their container.
        g_list_free(children);
    }
    return found;
}

// What assistive technology (ATK, read by screen readers) names each tool: the name of the
// button inside each GTK tool item.
void ExpectToolsNamedByTheirHelp(wxToolBar* bar) {
    GtkToolbar* toolbar = GtkToolbarIn(bar->GetHandle());
    ASSERT_NE(toolbar, nullptr);
    // The loop pairs GTK items with wx tools by position, which only works when both sides have
    // the same number of entries, separators included.
    ASSERT_EQ(gtk_toolbar_get_n_items(toolbar), static_cast<int>(bar->GetToolsCount()));
    for (int pos = 0; pos < gtk_toolbar_get_n_items(toolbar); ++pos) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(pos);
        // A separator has no button inside, so there is no name to compare.
        if (tool->IsSeparator()) continue;
        GtkWidget* button = gtk_bin_get_child(GTK_BIN(gtk_toolbar_get_nth_item(toolbar, pos)));
        ASSERT_NE(button, nullptr);
        const char* name = atk_object_get_name(gtk_widget_get_accessible(button));
        // A missing name is compared as an empty string, so a nameless tool is reported by its
        // position instead of a null pointer reaching FromUTF8.
        EXPECT_EQ(wxString::FromUTF8(name ? name : ""), tool->GetShortHelp()) << "tool " << pos;
    }
}

TEST_F(MainWindow, AssistiveTechnologyNamesEveryToolByItsTooltip) {
    // A fatal failure inside the helper returns only from the helper, so the sensor bar is still
    // checked when the main bar fails.
    ExpectToolsNamedByTheirHelp(frame->m_mainToolBar);
    ExpectToolsNamedByTheirHelp(frame->m_sensorToolBar);
}

TEST_F(MainWindow, GridSetUp) {
    wxGrid* grid = frame->m_measurementGrid;
    ASSERT_EQ(grid->GetNumberRows(), 20);
    ASSERT_EQ(grid->GetNumberCols(), 10);
    // Sensor s has its readings in column s + 1, after the number and the time; czujnik8 is
    // therefore column 9.
    const char* labels[] = {"numer",    "czas",     "czujnik1", "czujnik2", "czujnik3",
                            "czujnik4", "czujnik5", "czujnik6", "czujnik7", "czujnik8"};
    for (int col = 0; col < 10; ++col) EXPECT_EQ(grid->GetColLabelValue(col), labels[col]);
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(grid->GetRowSize(row), 17);
        // Row labels count from 1 while the grid's indexes count from 0.
        EXPECT_EQ(grid->GetRowLabelValue(row), wxString::Format("%d", row + 1));
        for (int col = 0; col < 10; ++col) EXPECT_TRUE(grid->GetCellValue(row, col).empty());
    }
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_FALSE(grid->CanDragColMove());
    EXPECT_FALSE(grid->CanDragColSize(0));
    EXPECT_FALSE(grid->CanDragRowSize(0));
    EXPECT_FALSE(grid->CanDragGridSize());
    EXPECT_EQ(grid->GetColLabelSize(), 30);
    EXPECT_GE(grid->GetRowLabelSize(), 50);
    EXPECT_GE(grid->GetSize().GetHeight(), 400);
    int horizontal = 0;
    int vertical = 0;
    grid->GetDefaultCellAlignment(&horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_LEFT);
    EXPECT_EQ(vertical, wxALIGN_TOP);
}

TEST_F(MainWindow, TextAndGraphicPageControls) {
    EXPECT_EQ(frame->m_titleText->GetLabel(), U("8-kanałowy termometr PC"));
    EXPECT_EQ(frame->m_portSettingsText->GetLabel(), U("19200,n,8,1 bez kontroli przepływu"));
    EXPECT_TRUE(frame->m_comStatusText->IsEmpty());
    EXPECT_FALSE(frame->m_comStatusText->IsEditable());
    EXPECT_EQ(frame->m_comStatusText->GetForegroundColour(), wxColour(255, 0, 255));
    EXPECT_EQ(frame->m_chartPanel->GetBackgroundColour(), wxColour(0, 0, 0));
    EXPECT_EQ(frame->m_autoRefreshText->GetLabel(), U("automatyczne odświeżanie"));
    EXPECT_EQ(frame->m_autoRefreshButton->GetLabel(), U("WŁĄCZ"));
    EXPECT_EQ(frame->m_loadGauge->GetRange(), 100);
    EXPECT_EQ(frame->m_loadGauge->GetValue(), 0);
    EXPECT_EQ(frame->m_loadGauge->GetSize().GetHeight(), 10);
}

TEST_F(MainWindow, PublishesItsControlsInTheProgramState) {
    const auto& s = state();
    // Pointers are compared, not contents: code that goes through the state must reach the very
    // controls of this window.
    EXPECT_EQ(s.comStatusCtrl, frame->m_comStatusText);
    EXPECT_EQ(s.measurementGrid, frame->m_measurementGrid);
    // Dialogs get the text page as their parent, not the frame.
    EXPECT_EQ(s.dialogParent, frame->m_textPage);
    EXPECT_EQ(s.chartPanel, frame->m_chartPanel);
    EXPECT_EQ(s.loadGauge, frame->m_loadGauge);
    EXPECT_EQ(s.modeNotebook, frame->m_modeNotebook);
    EXPECT_EQ(s.link.linkActive, 0);
}

TEST_F(MainWindow, FirstActivationCreatesTheTimersOnce) {
    auto& s = state();
    // Fatal on null, because the timers are dereferenced below.
    ASSERT_NE(s.scanTimer, nullptr);
    ASSERT_NE(s.refreshTimer, nullptr);
    ASSERT_NE(s.rxTimer, nullptr);
    EXPECT_EQ(s.scanTimer->GetId(), 6000);
    EXPECT_EQ(s.refreshTimer->GetId(), 6001);
    EXPECT_EQ(s.rxTimer->GetId(), 6002);
    for (wxTimer* t : {s.scanTimer, s.refreshTimer, s.rxTimer}) {
        // A wxTimer sends its events to its owner, so only with the frame as owner do the ticks
        // reach the frame's handlers.
        EXPECT_EQ(t->GetOwner(), frame);
        EXPECT_FALSE(t->IsRunning());
    }
    EXPECT_EQ(s.workingDir, wxGetCwd());

    // Later activations and deactivations change nothing, running timers keep running.
    wxTimer* const scan = s.scanTimer;
    // Ten seconds is far longer than the test should take, so the timer is seen running without
    // ticking.
    s.rxTimer->Start(10000);
    const wxString dir = s.workingDir;
    // Moves away from the remembered folder; an activation that recorded the folder a second time
    // would now store "/" and fail the comparison below.
    ASSERT_TRUE(wxSetWorkingDirectory("/"));
    Activate(frame);
    wxActivateEvent deactivate(wxEVT_ACTIVATE, false, frame->GetId());
    frame->GetEventHandler()->ProcessEvent(deactivate);
    EXPECT_EQ(s.scanTimer, scan);
    EXPECT_TRUE(s.rxTimer->IsRunning());
    EXPECT_EQ(s.workingDir, dir);
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_TRUE(wxSetWorkingDirectory(dir));
}

TEST_F(MainWindow, EachTickReachesOnlyItsOwnHandler) {
    auto& s = state();
    const std::array<wxTimer*, 3> timers{s.scanTimer, s.refreshTimer, s.rxTimer};
    for (std::size_t i = 0; i < timers.size(); ++i) {
        frame->ticks = {};
        // The event takes its id from the timer, and ProcessEvent handles it before returning, so
        // routing is tested without starting a timer or waiting.
        wxTimerEvent tick(*timers[i]);
        frame->GetEventHandler()->ProcessEvent(tick);
        // Starts as all zeros with a single 1 set, for example {0, 1, 0} for the refresh timer.
        // Comparing the whole array also catches a tick that reaches a second handler.
        std::array<int, 3> expected{};
        expected[i] = 1;
        EXPECT_EQ(frame->ticks, expected) << "timer id " << timers[i]->GetId();
    }
}

TEST_F(MainWindow, OneShotScanTimerTicksOnce) {
    state().scanTimer->StartOnce(30);
    ASSERT_TRUE(PumpUntil([&] { return frame->ticks[0] == 1; }));
    // Four times the 30 ms interval, long enough for a timer that repeats to tick again and be
    // noticed.
    zek::test::PumpFor(std::chrono::milliseconds(120));
    EXPECT_EQ(frame->ticks[0], 1);
    EXPECT_FALSE(state().scanTimer->IsRunning());
}

TEST_F(MainWindow, CloseStopsTimersAndTheLinkThenDestroysTheWindow) {
    auto& s = state();
    // All three are set running and the link is marked active, so that the checks after the close
    // see a real change.
    s.scanTimer->Start(10000);
    s.refreshTimer->Start(10000);
    s.rxTimer->Start(10000);
    s.link.linkActive = 1;

    frame->Close();

    // Checked before any events are pumped, so the stopping has to happen within Close itself and
    // not in the later destruction of the window.
    EXPECT_FALSE(s.scanTimer->IsRunning());
    EXPECT_FALSE(s.refreshTimer->IsRunning());
    EXPECT_FALSE(s.rxTimer->IsRunning());
    EXPECT_EQ(s.link.linkActive, 0);
    // A closed top-level window is deleted later from the event loop, so the test pumps events
    // until wx lists no window any more.
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    // The window no longer exists, so the fixture must not keep a pointer to it.
    frame = nullptr;
}

// A window closed before its first activation has no timers; the close must not need them.
TEST(MainWindowBeforeActivation, ClosesWithoutTimers) {
    // Timers left in the state by an earlier test would make the null check at the end fail.
    zek::test::ForgetTimers();
    // Neither shown nor activated. The frame is not deleted here, since closing it makes wx
    // destroy it.
    auto* frame = new ZEK6418Frame(nullptr);
    frame->Close();
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    EXPECT_EQ(state().scanTimer, nullptr);
}

// A start from a folder without the bitmaps, or with damaged ones, still gives the full window
// with working tools and raises no assertion.
TEST(MainWindowWithoutBitmaps, OpensWithPlaceholders) {
    zek::test::ScratchFolder folder;
    std::filesystem::create_directory(folder.path() / "Ikony");
    // This picture exists but cannot be decoded, and the rest of the folder is empty, so one start
    // meets both damaged and missing files.
    std::ofstream(folder.path() / "Ikony" / "polacz.bmp") << "not a bitmap";
    const wxString previous = wxGetCwd();
    // The bitmap paths are relative, so the folder must change before the first bitmap is loaded
    // and before the frame is built.
    ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(folder.path().string())));

    EXPECT_TRUE(zek::ui::LoadToolBitmap("Ikony/no-such-picture.bmp").IsOk());
    zek::test::ResetProgramState();
    auto* frame = new InspectableFrame(nullptr);
    frame->Show(true);
    EXPECT_EQ(frame->m_modeNotebook->GetPageCount(), 2u);
    EXPECT_EQ(frame->m_measurementGrid->GetNumberRows(), 20);
    EXPECT_EQ(frame->m_mainToolBar->GetToolsCount(), 7u);
    EXPECT_NE(frame->m_loadGauge, nullptr);
    // Gives the shown window time to lay itself out and paint, so that an assertion raised there
    // would also surface.
    zek::test::PumpFor(std::chrono::milliseconds(50));
    frame->Destroy();
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    ASSERT_TRUE(wxSetWorkingDirectory(previous));
}

}  // namespace

// The window starts as the settings file says and leaves what the user changed in it at the
// close; a file it cannot read is told once and left as it was.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/display.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "fake_thermometer.h"
#include "gui_test_support.h"
#include "measure/record_parser.h"
#include "message_boxes.h"
#include "open_frame.h"
#include "program/chart_explorer.h"
#include "program/notebook_pages.h"
#include "program/program_state.h"
#include "support/scratch_folder.h"
#include "ui/control_ids.h"

namespace {

using zek::program::state;
using zek::test::PumpUntil;

// Takes the window through the whole life of a settings file, from start to close. Open writes the
// given text to the path named by ZEK6418_CONFIG and only then creates, shows and activates a
// window; the test checks or changes that window; CloseWindow closes it and waits until it is
// gone, after which the test examines what the file holds. The file and the program state are
// cleared between tests, so no setting passes from one to the next. ReadBytes returns the content
// without newline translation, and an empty string when the file cannot be opened.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RememberedSettings : public testing::Test {
protected:
    void SetUp() override {
        zek::test::ResetProgramState();
        // An earlier window may have been activated again while it went; the timers it then
        // made would keep this window's first activation from setting up.
        zek::test::ForgetTimers();
        const char* path = std::getenv("ZEK6418_CONFIG");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // settings path.
        ASSERT_NE(path, nullptr) << "the GUI tests name a scratch settings file";
        path_ = path;
    }
    void TearDown() override {
        zek::test::ForgetTimers();
        // Only a test that has not called CloseWindow still has a window here.
        if (frame) frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); });
        // The result is ignored, because a test may leave no file behind.
        std::remove(path_.c_str());
    }

    // The window started with `file` as its settings file (none when null).
    void Open(const char* file) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the frame is created.
        if (file) std::ofstream(path_, std::ios::binary) << file;
        frame = new zek::test::OpenFrame(nullptr);
        frame->Show(true);
        zek::test::Activate(frame);
    }

    // If the window does not go in time, the fatal check returns before frame is cleared, and
    // TearDown still destroys the window.
    void CloseWindow() {
        zek::test::ForgetTimers();
        frame->Close();
        ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
        frame = nullptr;
    }

    // Sensors count from 1 and their tool ids are consecutive, so sensor 3 is kToolSensor1 + 2.
    bool SensorToolPressed(int sensor) const {
        return frame->m_sensorToolBar->GetToolState(zek::ui::kToolSensor1 + sensor - 1);
    }
    wxString SensorToolTip(int sensor) const {
        return frame->m_sensorToolBar->FindById(zek::ui::kToolSensor1 + sensor - 1)->GetShortHelp();
    }

    std::string path_;
    zek::test::OpenFrame* frame = nullptr;
};

// Sensors 3 and 5 are the only ones shown. The leading comment, the low value and the alarms
// section are there to be found unchanged after the window rewrites the file.
constexpr const char* kSettingsFile =
    "; written by hand\n"
    "[sensor3]\n"
    "name=Piec\n"
    "shown=1\n"
    "low=-5.5\n"
    "[sensor5]\n"
    "shown=1\n"
    "[window]\n"
    "width=1000\n"
    "height=700\n"
    "page=1\n"
    "[alarms]\n"
    "sound=1\n";

TEST_F(RememberedSettings, TheWindowStartsAsTheFileSays) {
    Open(kSettingsFile);
    const wxSize least = frame->GetMinSize();
    // The requested size gives way to the window's minimum: with a minimum width of 800 the result
    // is 1000, with one of 1050 it would be 1050.
    EXPECT_EQ(frame->GetSize(), wxSize(std::max(1000, least.GetWidth()), std::max(700, least.GetHeight())));
    EXPECT_EQ(frame->m_modeNotebook->GetSelection(), zek::program::kGraphicPage);
    for (int sensor = 1; sensor <= 8; ++sensor) {
        EXPECT_EQ(SensorToolPressed(sensor), sensor == 3 || sensor == 5) << "sensor " << sensor;
    }
    EXPECT_EQ(SensorToolTip(3), wxString::FromUTF8("T3 — Piec"));
    EXPECT_EQ(SensorToolTip(4), "T4");

    wxGrid* grid = frame->m_measurementGrid;
    // Sensor 3 is in column 4, because two columns precede the sensors.
    EXPECT_EQ(grid->GetColLabelValue(4), "czujnik3 Piec");
    EXPECT_EQ(grid->GetColLabelValue(5), "czujnik4");
    int titleWidth = 0;
    const wxFont titleFont = grid->GetLabelFont();
    // Measured in the label font, since the cells may use a different one and give a different
    // width.
    grid->GetTextExtent("czujnik3 Piec", &titleWidth, nullptr, nullptr, nullptr, &titleFont);
    EXPECT_GT(grid->GetColSize(4), titleWidth) << "the column is widened to its title";

    // The lines of the two sensors are drawn, and only theirs.
    for (int n = 1; n <= 3; ++n) zek::measure::ParsePending(zek::test::RecordText(n), state().table);
    // Refresh only asks for a repaint. The lines are filled in when the panel paints, hence the
    // pumping.
    frame->m_chartPanel->Refresh();
    ASSERT_TRUE(PumpUntil([] { return state().chart.lines.size() == 2; }));
    // Chart lines count sensors from 0, so sensors 3 and 5 appear as 2 and 4.
    EXPECT_EQ(state().chart.lines[0].sensor, 2);
    EXPECT_EQ(state().chart.lines[1].sensor, 4);
}

TEST_F(RememberedSettings, WhatTheUserChangedIsInTheFileAfterTheCloseWithTheUnknownKeysKept) {
    Open(kSettingsFile);
    // A click toggles the tool: sensor 1 was off in the file and sensor 5 was on.
    zek::test::ClickTool(frame, zek::ui::kToolSensor1);      // on
    zek::test::ClickTool(frame, zek::ui::kToolSensor1 + 4);  // sensor 5 off
    frame->m_modeNotebook->SetSelection(zek::program::kTextPage);
    frame->SetSize(1100, 800);
    // The window system may apply the new size later, so the test waits for it; otherwise the
    // close could save the old one.
    ASSERT_TRUE(PumpUntil([&] { return frame->GetSize() == wxSize(1100, 800); }));
    const zek::test::ScratchFolder folder;
    state().lastFileDir = folder.path().string();
    CloseWindow();

    const std::string written = ReadBytes(path_);
    // Each text is searched for as one unbroken run, which fixes the order of the keys too.
    // Section sensor5 keeps its shown line first and gains name after it, while sensor1, absent
    // from the file, is written with name first.
    for (const std::string& line : std::initializer_list<std::string>{
             "; written by hand\n[sensor3]\nname=Piec\nshown=1\nlow=-5.5\n", "[sensor1]\nname=\nshown=1\n",
          "[sensor5]\nshown=0\nname=\n", "width=1100\nheight=800\npage=0\nmaximized=0\n",
          "[alarms]\nsound=1\n", "[files]\nfolder=" + folder.path().string() + "\n"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line << "\nin:\n" << written;
    }
}

TEST_F(RememberedSettings, WithoutAFileTheWindowHasItsDefaultsAndTheFileAppearsAtTheClose) {
    Open(nullptr);
    EXPECT_EQ(frame->m_modeNotebook->GetSelection(), zek::program::kTextPage);
    for (int sensor = 1; sensor <= 8; ++sensor) EXPECT_FALSE(SensorToolPressed(sensor));
    CloseWindow();
    const std::string written = ReadBytes(path_);
    // The last sensor stands for the rest: its section is written although nothing about it was
    // set.
    EXPECT_NE(written.find("[sensor8]\nname=\nshown=0\n"), std::string::npos) << written;
}

// The chart's X axis starts as the file names it, an unknown name giving the record numbers,
// and the user's choice is in the file after the close.
TEST_F(RememberedSettings, TheChartAxisIsReadAndTheChoiceWrittenAtTheClose) {
    struct Case {
        const char* file;
        zek::chart::ChartAxis read;
        zek::chart::ChartAxis chosen;
        const char* written;
    };
    for (const Case& tested : {
             Case{"[chart]\naxis=elapsed\n", zek::chart::ChartAxis::kElapsed,
                  zek::chart::ChartAxis::kClock, "[chart]\naxis=clock\n"},
             Case{"[chart]\naxis=godzina\n", zek::chart::ChartAxis::kNumber,
                  zek::chart::ChartAxis::kElapsed, "[chart]\naxis=elapsed\n"},
             Case{nullptr, zek::chart::ChartAxis::kNumber, zek::chart::ChartAxis::kNumber,
                  "[chart]\naxis=number\n"},
         }) {
        // Names the failing case in the output by the text it expected to find.
        SCOPED_TRACE(tested.written);
        Open(tested.file);
        EXPECT_EQ(state().chart.axis, tested.read);
        zek::program::ShowChartAxis(tested.chosen);
        CloseWindow();
        const std::string written = ReadBytes(path_);
        EXPECT_NE(written.find(tested.written), std::string::npos) << written;
        // The last case passes null and expects no file, so the one written by this pass has to
        // go; the state is reset so that the chosen axis does not carry over.
        std::remove(path_.c_str());
        zek::test::ResetProgramState();
    }
}

TEST_F(RememberedSettings, ASizeBeyondTheScreenIsFittedToItsWorkArea) {
    Open("[window]\nwidth=30000\nheight=30000\n");
    const wxRect workArea = wxDisplay(0u).GetClientArea();
    // The minimum size wins over the work area on a small screen, so the limit is the larger of
    // the two: a work area of 1024 and a minimum of 800 allow at most 1024.
    EXPECT_LE(frame->GetSize().GetWidth(), std::max(workArea.GetWidth(), frame->GetMinSize().GetWidth()));
    EXPECT_LE(frame->GetSize().GetHeight(), std::max(workArea.GetHeight(), frame->GetMinSize().GetHeight()));
}

TEST_F(RememberedSettings, ARemovedFolderGivesTheHomeFolder) {
    Open("[files]\nfolder=/nonexistent/zek6418/pomiary\n");
    EXPECT_EQ(zek::program::FileDialogFolder(), wxGetHomeDir());
    const zek::test::ScratchFolder folder;
    // A folder that exists is returned as it stands, which shows that the home folder is only the
    // fallback.
    state().lastFileDir = folder.path().string();
    EXPECT_EQ(zek::program::FileDialogFolder(), folder.path().string());
}

TEST_F(RememberedSettings, ABrokenFileIsToldOnceAndLeftAsItWas) {
    const char* broken = "[window]\nwidth=szeroko\n[sensor2]\nname=Wanna\nshown=1\n";
    // Has to exist before Open, because a message box shown with no hook in place would wait for a
    // user.
    zek::test::MessageBoxes boxes;
    Open(broken);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.shown.empty(); }));
    EXPECT_EQ(boxes.shown.front(),
              "Nie udało się odczytać pliku ustawień:\n" + path_ +
                  "\nwiersz 2: wartość nie jest liczbą z dozwolonego zakresu\n\n"
                  "W miejsce tego, czego nie odczytano, program przyjmie ustawienia domyślne "
                  "i nie zapisze tego pliku przy zamknięciu.");
    // What could be read is used.
    EXPECT_EQ(SensorToolTip(2), wxString::FromUTF8("T2 — Wanna"));
    EXPECT_TRUE(SensorToolPressed(2));

    // Gives the close a change it could save, so the unchanged bytes below show that writing was
    // really withheld.
    zek::test::ClickTool(frame, zek::ui::kToolSensor1);
    CloseWindow();
    // Still one message after the close, so the refusal to save is not announced a second time.
    EXPECT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(ReadBytes(path_), broken);
}

}  // namespace

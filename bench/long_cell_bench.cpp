// The real main window with one very long cell, from two files of 10 MB: one whose first T1
// cell is an endless number, and one whose separators an editor turned into commas, so that
// it reads as one cell. Each is loaded and the pages are switched ten times with every chart
// line on, then a 20-row file replaces it. Prints the time of the load and the switches, the
// process's resident memory next to the file's size, and the resident memory after the small
// file next to the empty window's. An optional argument gives the size in megabytes.
// Needs a display (run it under xvfb-run). Prints figures; asserts nothing.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "emulator/thermometer_record.h"
#include "measure/measurement_file.h"
#include "measure/record_parser.h"
#include "program/measurement_grid_table.h"
#include "program/obsluga_uart.h"
#include "program/program_state.h"
#include "resident_memory.h"
#include "ui/zek6418_frame.h"

namespace {

using zek::bench::kMegabyte;
using zek::bench::ResidentMegabytes;
using Clock = std::chrono::steady_clock;
constexpr std::size_t kLongCellBytes = 10 * 1024 * 1024;
constexpr int kPageSwitches = 10;
constexpr int kSmallFileRows = 20;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Counts the paint events of each window, so that a page turn is timed up to the end of its
// drawing.
class PaintCounter : public wxEventFilter {
public:
    PaintCounter() { wxEvtHandler::AddFilter(this); }
    ~PaintCounter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT) ++paints_[event.GetEventObject()];
        return Event_Skip;
    }
    int Paints(wxWindow* window) { return paints_[window]; }

private:
    std::map<wxObject*, int> paints_;
};

// Handles the toolkit's events until `window` has drawn itself anew.
bool WaitForPaint(PaintCounter& counter, wxWindow* window) {
    const int before = counter.Paints(window);
    window->Refresh();
    window->Update();
    const auto deadline = Clock::now() + std::chrono::minutes(10);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (counter.Paints(window) == before) {
        if (Clock::now() > deadline) return false;
        while (loop->Pending()) loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        if (counter.Paints(window) == before) wxMilliSleep(1);
    }
    return true;
}

// The window each page draws the table in: the grid's cells, or the chart.
wxWindow* PageView(int page) {
    auto& s = zek::program::state();
    return page == 0 ? s.measurementGrid->GetGridWindow() : static_cast<wxWindow*>(s.chartPanel);
}

bool SwitchPages(PaintCounter& counter, int switches) {
    wxNotebook* pages = zek::program::state().modeNotebook;
    for (int i = 0; i < switches; ++i) {
        const int page = 1 - pages->GetSelection();
        pages->SetSelection(page);
        if (!WaitForPaint(counter, PageView(page))) return false;
    }
    return true;
}

// Rows of the thermometer's records, as the program saves them.
std::string SmallFile(int rows) {
    zek::measure::MeasurementTable table;
    for (int n = 1; n <= rows; ++n) {
        zek::emu::RecordContent content;
        content.sequence = static_cast<std::uint64_t>(n);
        content.sinceStart = std::chrono::seconds(n);
        content.readings.fill(20.0 + n / 10.0);
        zek::measure::ParsePending(zek::emu::FormatRecord(content), table);
    }
    return zek::measure::SerializeTable(table);
}

// The small file with its first T1 cell grown to `bytes`: a number that never ends.
std::string LongCellFile(std::size_t bytes) {
    const std::string small = SmallFile(kSmallFileRows);
    const std::size_t t1 = small.find("T1=");
    const std::size_t t1End = small.find(zek::measure::kCellSeparator, t1);
    std::string cell = "T1=+ 2";
    cell.resize(bytes, '1');
    return small.substr(0, t1) + cell + small.substr(t1End);
}

// A file of `bytes` whose separators an editor turned into commas, all but the last: one cell
// holding every row's labels.
std::string CommaFile(std::size_t bytes) {
    const std::string rows = SmallFile(kSmallFileRows);
    std::string file;
    while (file.size() < bytes) file += rows;
    std::replace(file.begin(), file.end() - 1, zek::measure::kCellSeparator, ',');
    return file;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

// The load command past its file dialog, up to the grid's drawing of the new table.
bool Load(PaintCounter& counter, const std::string& path) {
    zek::program::state().table.ClearForLoad();
    zek::program::RefreshMeasurementGrid();
    ObslugaUART().ReadMeasurementFile(wxString::FromUTF8(path));
    return WaitForPaint(counter, PageView(zek::program::state().modeNotebook->GetSelection()));
}

// Loads the long file, turns the pages, then loads the small file; prints the figures.
void Measure(PaintCounter& counter, const char* what, const std::string& longPath,
             const std::string& smallPath, double emptyResident) {
    const double fileMegabytes =
        static_cast<double>(std::filesystem::file_size(longPath)) / kMegabyte;
    const auto start = Clock::now();
    bool drawn = Load(counter, longPath);
    const double loadSeconds = Seconds(Clock::now() - start);
    drawn = drawn && SwitchPages(counter, kPageSwitches);
    const double totalSeconds = Seconds(Clock::now() - start);
    const double longResident = ResidentMegabytes();

    drawn = drawn && Load(counter, smallPath) && SwitchPages(counter, 2);
    const double smallResident = ResidentMegabytes();

    std::printf("%s, %.1f MB\n", what, fileMegabytes);
    if (!drawn) std::printf("  a page did not draw itself within ten minutes\n");
    std::printf("  load                                  %8.3f s\n", loadSeconds);
    std::printf("  load + %d page switches               %8.3f s (target < 1 s)\n", kPageSwitches,
                totalSeconds);
    std::printf(
        "  resident after the switches           %8.1f MB: %.2f x the file over the empty "
        "window (target < 3)\n",
        longResident, (longResident - emptyResident) / fileMegabytes);
    std::printf(
        "  resident with the %d-row file loaded  %8.1f MB: %+.1f MB against empty "
        "(target within 20 MB)\n",
        kSmallFileRows, smallResident, smallResident - emptyResident);
}

}  // namespace

int main(int argc, char** argv) {
    // An optional first argument gives the long cell's size in megabytes.
    const std::size_t longCellBytes =
        argc > 1 ? static_cast<std::size_t>(std::atof(argv[1]) * kMegabyte) : kLongCellBytes;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    char folderTemplate[] = "/tmp/zek_long_cell_bench_XXXXXX";
    if (::mkdtemp(folderTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = folderTemplate;
    const std::string longCellPath = folder + "/long_cell.txt";
    const std::string commaPath = folder + "/commas.txt";
    const std::string smallPath = folder + "/twenty_rows.txt";
    if (!WriteFile(longCellPath, LongCellFile(longCellBytes)) ||
        !WriteFile(commaPath, CommaFile(longCellBytes)) ||
        !WriteFile(smallPath, SmallFile(kSmallFileRows))) {
        std::fprintf(stderr, "cannot write the files in %s\n", folder.c_str());
        return 1;
    }
    // The files' texts were built here and are no part of what the window holds.
    ::malloc_trim(0);

    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    auto* frame = new ZEK6418Frame(nullptr);
    frame->Show(true);
    zek::program::state().chart.channelMask = 0xFF;
    PaintCounter counter;
    // Both pages drawn once, empty.
    if (!WaitForPaint(counter, PageView(0)) || !SwitchPages(counter, 2)) {
        std::fprintf(stderr, "the window never drew itself\n");
        return 1;
    }
    const double emptyResident = ResidentMegabytes();
    std::printf("resident, empty window                  %8.1f MB\n", emptyResident);
    Measure(counter, "20 rows, the first T1 cell one endless number", longCellPath, smallPath,
            emptyResident);
    Measure(counter, "rows whose separators became commas: one cell", commaPath, smallPath,
            emptyResident);

    for (const std::string& path : {longCellPath, commaPath, smallPath}) std::remove(path.c_str());
    ::rmdir(folder.c_str());
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}

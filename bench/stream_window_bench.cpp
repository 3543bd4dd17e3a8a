// The real main window receiving the emulator's full-rate stream: the processor time the whole
// program takes (every thread) and its GUI thread, as a share of one core, with 100 and with
// 60,000 rows already in the table; and whether every record sent reached the table. Needs a
// display (run it under xvfb-run). Prints figures; asserts nothing (the exit status says only
// whether every record arrived).
//
//   xvfb-run -a build/bin/stream_window_bench [--seconds S]    (S: the stream's length, 60)

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "e2e/emulator_process.h"
#include "emulator_table.h"
#include "measure/measurement_table.h"
#include "program/measurement_grid_table.h"
#include "program/program_state.h"
#include "ui/control_ids.h"
#include "ui/zek6418_frame.h"

namespace {

using Clock = std::chrono::steady_clock;
using zek::program::state;

constexpr int kDefaultSeconds = 60;
// 19200 baud, ten bits on the line for every byte.
constexpr std::uint64_t kLineBytesPerSecond = 1920;
constexpr std::chrono::milliseconds kPollEvery{50};
constexpr std::chrono::seconds kLinkLimit{10};
// How long after the stream's end the last record may still take to reach the table.
constexpr std::chrono::seconds kTailLimit{10};
constexpr int kTableSizes[] = {100, 60000};

// The records the emulator's default curves fill the line with in `seconds`.
std::uint64_t RecordsFilling(int seconds) {
    const auto profiles = zek::emu::DefaultProfiles(zek::emu::kDefaultSeed);
    const std::uint64_t lineBytes = static_cast<std::uint64_t>(seconds) * kLineBytesPerSecond;
    std::uint64_t records = 0;
    std::uint64_t bytes = 0;
    for (;;) {
        zek::emu::RecordContent content;
        content.sequence = records + 1;
        content.sinceStart = std::chrono::seconds(seconds);
        content.readings = zek::emu::ReadingsAt(profiles, content.sequence, zek::emu::kDefaultSeed);
        bytes += zek::emu::FormatRecord(content).size();
        if (bytes > lineBytes) return records;
        ++records;
    }
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the toolkit's own event loop (no busy pumping, which would cost time of its own)
// until `done` holds or `limit` passed; whether it holds.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done() || Clock::now() >= deadline) loop.Exit();
    });
    poll.Start(static_cast<int>(kPollEvery.count()));
    if (!done()) loop.Run();
    return done();
}

// The record number of table row `row`, if it holds a whole record's number.
std::optional<std::uint64_t> RecordNumber(std::size_t row) {
    const std::string_view cell = state().table.Cell(row, 0);
    if (cell.substr(0, 2) != "N:") return std::nullopt;
    return std::strtoull(std::string(cell.substr(2)).c_str(), nullptr, 10);
}

struct Figures {
    double processPercent = 0;
    double guiPercent = 0;
    std::uint64_t sent = 0;
    std::uint64_t firstInTable = 0;
    bool everyRecord = false;
};

void Click(wxFrame* frame, int toolId) {
    wxCommandEvent click(wxEVT_COMMAND_TOOL_CLICKED, toolId);
    click.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(click);
}

std::optional<Figures> Stream(wxFrame* frame, int tableRows, int seconds) {
    auto& s = state();
    s.table = zek::measure::MeasurementTable();
    zek::bench::FillWithRecords(s.table, tableRows);
    zek::program::RefreshMeasurementGrid();

    Figures figures;
    figures.sent = RecordsFilling(seconds);
    zek::test::EmulatorProcess emulator(
        {"--full-rate", "--count", std::to_string(figures.sent)});
    const std::optional<std::string> port = emulator.NextLine(kLinkLimit);
    if (!port) return std::nullopt;
    setenv("ZEK6418_PORTS", port->c_str(), 1);
    Click(frame, zek::ui::kToolSearch);
    if (!RunUntil([] { return state().link.linkActive.load() == 1; }, kLinkLimit)) {
        return std::nullopt;
    }

    const std::size_t firstRow = static_cast<std::size_t>(tableRows);
    const auto lastArrived = [&] {
        const std::size_t rows = s.table.RowCount();
        return rows > firstRow && RecordNumber(rows - 1) == figures.sent;
    };
    const double processBefore = CpuSeconds(RUSAGE_SELF);
    const double guiBefore = CpuSeconds(RUSAGE_THREAD);
    const Clock::time_point start = Clock::now();
    RunUntil(lastArrived, std::chrono::seconds(seconds) + kTailLimit);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    figures.processPercent = 100.0 * (CpuSeconds(RUSAGE_SELF) - processBefore) / wall;
    figures.guiPercent = 100.0 * (CpuSeconds(RUSAGE_THREAD) - guiBefore) / wall;

    // Records sent before the link came up went nowhere; from the first whole one on, every
    // record must stand in its own row, in order, up to the last.
    std::size_t row = firstRow;
    while (row < s.table.RowCount() && !RecordNumber(row)) ++row;
    figures.firstInTable = row < s.table.RowCount() ? *RecordNumber(row) : 0;
    bool inOrder = figures.firstInTable > 0;
    for (std::uint64_t expected = figures.firstInTable; inOrder && row < s.table.RowCount();
         ++row, ++expected) {
        inOrder = RecordNumber(row) == expected;
    }
    figures.everyRecord = inOrder && lastArrived();
    s.link.RequestStop();
    RunUntil([&] { return !s.link.gate.AnyWorkerRunning(); }, kLinkLimit);
    return figures;
}

int SecondsFrom(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) return std::max(1, std::atoi(argv[i + 1]));
    }
    return kDefaultSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = SecondsFrom(argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    auto* frame = new ZEK6418Frame(nullptr);
    frame->Show();
    wxActivateEvent activate(wxEVT_ACTIVATE, true, frame->GetId());
    activate.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(activate);

    bool allArrived = true;
    std::printf("full-rate stream for %d s into the main window (target: under 5 %% of one core)\n",
                seconds);
    std::printf("%12s %10s %10s %12s %12s %8s\n", "rows before", "process %", "GUI %",
                "records sent", "first in tbl", "all in");
    for (const int rows : kTableSizes) {
        const std::optional<Figures> figures = Stream(frame, rows, seconds);
        if (!figures) {
            std::printf("%12d  the emulator or the link did not come up\n", rows);
            allArrived = false;
            continue;
        }
        std::printf("%12d %10.2f %10.2f %12llu %12llu %8s\n", rows, figures->processPercent,
                    figures->guiPercent, static_cast<unsigned long long>(figures->sent),
                    static_cast<unsigned long long>(figures->firstInTable),
                    figures->everyRecord ? "yes" : "NO");
        allArrived = allArrived && figures->everyRecord;
    }
    state().link.RequestStop();
    frame->Destroy();
    wxEntryCleanup();
    return allArrived ? 0 : 1;
}

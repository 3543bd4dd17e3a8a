// The full redraw of the largest table: 65,534 rows, all eight lines, into a 760 x 450 bitmap,
// side by side with gnuplot drawing the same eight series of the same data to a PNG of the
// same size. Needs a display (run it under xvfb-run) and gnuplot (Debian gnuplot-nox).
// Prints figures; asserts nothing.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "chart/chart_range.h"
#include "emulator_table.h"
#include "program/wykresy.h"
#include "program/program_state.h"
#include "ui/zek6418_frame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 65534;
constexpr int kWidth = 760;
constexpr int kHeight = 450;
constexpr int kRepeats = 5;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void FillTable(const char* dataFile) {
    std::ofstream data(dataFile);
    int n = 0;
    zek::bench::FillWithRecords(zek::program::state().table, kRows,
                                [&](const zek::emu::RecordContent& content) {
                                    data << n++;
                                    for (const auto& reading : content.readings) {
                                        data << ' ' << (reading ? *reading : 0.0);
                                    }
                                    data << '\n';
                                });
}

double RedrawMs() {
    wxBitmap target(kWidth, kHeight);
    const auto start = Clock::now();
    {
        // The drawing reaches the bitmap only when the device context lets it go: time that too.
        wxMemoryDC dc(target);
        Wykresy().DrawChart(dc);
    }
    return Ms(Clock::now() - start);
}

double GnuplotMs(const char* dataFile) {
    const std::string command =
        std::string(
            "gnuplot -e \"set terminal png size 760,450; set output '/dev/null'; "
            "plot for [i=2:9] '") +
        dataFile + "' using 1:i with lines notitle\" 2>/dev/null";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    if (status != 0) return -1;
    return Ms(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    // A benchmark keeps out of the user's session journals.
    setenv("ZEK6418_JOURNAL", "0", 1);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    // The chart reads the table through the main window's grid, as in the program.
    auto* frame = new ZEK6418Frame(nullptr);
    const char* dataFile = "/tmp/zek6418-chart-bench.dat";
    FillTable(dataFile);
    zek::program::state().chart.channelMask = 0xFF;

    const double first = RedrawMs();  // reads every cell's value once
    double best = 1e9;
    for (int i = 0; i < kRepeats; ++i) best = std::min(best, RedrawMs());
    double gnuplot = 1e9;
    for (int i = 0; i < kRepeats; ++i) gnuplot = std::min(gnuplot, GnuplotMs(dataFile));

    std::printf("rows %d, eight lines, %dx%d\n", kRows, kWidth, kHeight);
    std::printf("first redraw (values read once)  %8.1f ms\n", first);
    std::printf("redraw                           %8.1f ms (best of %d)\n", best, kRepeats);
    if (gnuplot < 0) {
        std::printf(
            "gnuplot                          not available (apt-get install gnuplot-nox)\n");
    } else {
        std::printf("gnuplot png, same data           %8.1f ms (best of %d, whole process)\n",
                    gnuplot, kRepeats);
        std::printf("ratio redraw / gnuplot           %8.3f (target <= 0.1)\n", best / gnuplot);
    }
    std::remove(dataFile);
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}

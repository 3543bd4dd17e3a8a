// Redraws of the largest table: 65,534 rows, all eight lines, into a 760 x 450 bitmap, side by
// side with gnuplot drawing the same eight series of the same data to a PNG of the same size:
// the first redraw, which reads every value; then on the number axis and on the clock axis a
// redraw of the whole table from values already read, and each step of zooming in and out with
// the wheel and of panning along the axis.
// Needs a display (run it under xvfb-run) and gnuplot (Debian gnuplot-nox).
// Prints figures; asserts nothing.

#include <algorithm>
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
#include "program/chart_explorer.h"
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

// The picture is drawn again only when what it shows changed: forget the last one.
double RecomposedRedrawMs() {
    zek::program::state().chart.composedKey = {};
    return RedrawMs();
}

// As after a load: no value read yet.
double FirstRedrawMs() {
    zek::program::state().chart.readings =
        zek::chart::ReadingCache(static_cast<int>(zek::measure::kColumns));
    return RecomposedRedrawMs();
}

double Best(double (*redraw)()) {
    double best = 1e9;
    for (int i = 0; i < kRepeats; ++i) best = std::min(best, redraw());
    return best;
}

// The slowest of the redraws after each step.
struct Steps {
    int count = 0;
    double slowest = 0;
    std::size_t narrowest = 0;

    void Add(double ms) {
        ++count;
        slowest = std::max(slowest, ms);
        narrowest = std::min(narrowest, zek::program::state().chart.shownRows.Size());
    }
};

constexpr zek::chart::PixelPoint kPlotMiddle = {kWidth / 2, kHeight / 2};
constexpr int kZoomNotches = 40;  // in from the whole table down to the narrowest and beyond
constexpr int kPanSteps = 40;
constexpr int kPanPixels = 25;

Steps ZoomSteps(double notch) {
    Steps steps{0, 0, static_cast<std::size_t>(kRows)};
    for (int i = 0; i < kZoomNotches; ++i) {
        zek::program::ZoomChartAt(kPlotMiddle, notch);
        steps.Add(RedrawMs());
    }
    return steps;
}

// Drags the view of a quarter of the table back along the rows, one step at a time.
Steps PanSteps() {
    zek::program::ShowWholeTable();
    RedrawMs();
    for (int i = 0; i < 6; ++i) {
        zek::program::ZoomChartAt(kPlotMiddle, 1);
        RedrawMs();
    }
    Steps steps{0, 0, static_cast<std::size_t>(kRows)};
    zek::program::StartChartPan(kPlotMiddle);
    for (int i = 1; i <= kPanSteps; ++i) {
        zek::program::PanChartTo(kPlotMiddle.x + i * kPanPixels);
        steps.Add(RedrawMs());
    }
    zek::program::EndChartPan();
    return steps;
}

void PrintRatio(const char* what, double ms, double gnuplot) {
    if (gnuplot > 0) std::printf("ratio %-28s %8.3f (target <= 0.1)\n", what, ms / gnuplot);
}

// The whole-table redraw and the zoom and pan steps on the chart's current X axis.
struct AxisFigures {
    double whole = 0;
    Steps zoomIn;
    Steps zoomOut;
    Steps pan;
};

AxisFigures MeasureAxis() {
    zek::program::ShowWholeTable();
    AxisFigures figures;
    figures.whole = Best(RecomposedRedrawMs);
    figures.zoomIn = ZoomSteps(1);
    figures.zoomOut = ZoomSteps(-1);
    figures.pan = PanSteps();
    return figures;
}

void PrintAxis(const char* axis, const AxisFigures& figures, double gnuplot) {
    std::printf("X axis: %s\n", axis);
    std::printf("whole-table redraw               %8.1f ms (best of %d)\n", figures.whole,
                kRepeats);
    std::printf("zoom in, slowest of %d notches   %8.1f ms (down to %zu rows)\n",
                figures.zoomIn.count, figures.zoomIn.slowest, figures.zoomIn.narrowest);
    std::printf("zoom out, slowest of %d notches  %8.1f ms\n", figures.zoomOut.count,
                figures.zoomOut.slowest);
    std::printf("pan, slowest of %d steps         %8.1f ms (%zu rows in view)\n", figures.pan.count,
                figures.pan.slowest, figures.pan.narrowest);
    if (gnuplot < 0) return;
    PrintRatio("whole redraw / gnuplot", figures.whole, gnuplot);
    PrintRatio("zoom step / gnuplot", std::max(figures.zoomIn.slowest, figures.zoomOut.slowest),
               gnuplot);
    PrintRatio("pan step / gnuplot", figures.pan.slowest, gnuplot);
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

    const double first = Best(FirstRedrawMs);
    const AxisFigures numbers = MeasureAxis();
    zek::program::ShowChartAxis(zek::chart::ChartAxis::kClock);
    const AxisFigures clock = MeasureAxis();
    double gnuplot = 1e9;
    for (int i = 0; i < kRepeats; ++i) gnuplot = std::min(gnuplot, GnuplotMs(dataFile));

    std::printf("rows %d, eight lines, %dx%d\n", kRows, kWidth, kHeight);
    std::printf("first redraw (values read once)  %8.1f ms (best of %d)\n", first, kRepeats);
    if (gnuplot < 0) {
        std::printf(
            "gnuplot                          not available (apt-get install gnuplot-nox)\n");
    } else {
        std::printf("gnuplot png, same data           %8.1f ms (best of %d, whole process)\n",
                    gnuplot, kRepeats);
        PrintRatio("first redraw / gnuplot", first, gnuplot);
    }
    PrintAxis("numer pomiaru", numbers, gnuplot);
    PrintAxis("godzina", clock, gnuplot);
    std::remove(dataFile);
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}

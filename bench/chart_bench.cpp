// How long the chart's core takes on the largest table the thermometer can
// fill (65,534 rows, all eight sensors, one a second from noon, so through
// midnight): reading every cell once into the reading cache, refreshing the
// cache when little or nothing changed, laying out one drawing for a
// 760 x 450 panel with every line shown, and what the time axes add to a
// drawing: the rows placed on the run's clock, the ticks and the gaps.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/line_breaks.h"
#include "chart/reading_cache.h"
#include "chart/row_timeline.h"
#include "chart/sensor_labels.h"
#include "chart/series_points.h"
#include "chart/time_mapping.h"
#include "chart/time_ticks.h"

namespace {

using zek::chart::ChartPicture;
using zek::chart::kSensorCount;
using zek::chart::ReadingCache;

constexpr int kRows = 65534;
// The record number, the time and the eight sensors, whose cells run from kFirstSensorColumn to
// column 9.
constexpr int kColumns = 10;
constexpr int kFirstSensorColumn = 2;
constexpr zek::chart::ChartSize kPanel = {760, 450};
constexpr std::uint32_t kAllLines = 0xFF;
// Odd, so the sorted runs have one true middle value: index 7 of 0 to 14.
constexpr int kRepeats = 15;
// The rows' clock starts at noon.
constexpr int kFirstSecond = 12 * zek::chart::kSecondsPerHour;
// The axis caption begins this far left of the X axis' end, as the layout puts it.
constexpr int kCaptionLeftOfAxisEnd = 50;
// About what the chart's font gives a character.
constexpr int kCharacterWidth = 7;

// Rows of cell texts as the thermometer's records fill them, with the stamp
// the measurement table keeps per row.
class BenchTable {
public:
    // The seed is fixed, so builds with the same standard library time the same cell texts on each
    // run. Both vectors get their full size before the first Set, which indexes them without
    // growing or checking them.
    BenchTable() {
        std::mt19937 random(6418);
        std::normal_distribution<double> drift(0.0, 0.05);
        std::array<double, kSensorCount> temperature = {21.0, 22.5, 19.8, 35.0,
                                                        -4.0, 60.2, 5.5,  24.0};
        cells_.resize(static_cast<std::size_t>(kRows) * kColumns);
        stamps_.resize(kRows);
        for (int row = 0; row < kRows; ++row) {
            Set(row, 0, "N:" + std::to_string(row + 1));
            Set(row, 1, TimeCell(kFirstSecond + row));
            for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
                // Each sensor walks on from its own last value, so neighbouring rows differ by
                // hundredths of a degree and the lines wander slowly. After all rows the typical
                // distance from the start is about 0.05 * sqrt(65534), or 12.8 degrees; nothing
                // clamps it.
                temperature[sensor] += drift(random);
                Set(row, kFirstSensorColumn + static_cast<int>(sensor),
                    SensorCell(static_cast<int>(sensor), temperature[sensor]));
            }
        }
    }

    int RowCount() const { return kRows; }
    std::uint32_t RowStamp(int row) const { return stamps_[static_cast<std::size_t>(row)]; }
    // The view points into the stored string, so it must not be kept past a Set of the same cell.
    std::string_view Cell(int row, int column) const { return cells_[Index(row, column)]; }

    // One counter stamps the writes of the whole table, so a later write to any cell of a row
    // leaves a new, higher stamp on it. The constructor writes ten cells a row: row 0 ends with
    // stamp 10, row 1 with 20, and the first change afterwards gets 655,341. The stamp tells that
    // a row changed, not which column.
    void Set(int row, int column, std::string text) {
        cells_[Index(row, column)] = std::move(text);
        stamps_[static_cast<std::size_t>(row)] = ++lastStamp_;
    }

    // A time cell as the device writes it: «Time:12:00:00».
    static std::string TimeCell(int secondsOfRun) {
        // The run's seconds go on past midnight while the device's clock starts over. Row 43,200
        // is second 86,400 and reads 00:00:00; the last row is second 108,733, which leaves 22,333
        // and reads 06:12:13.
        const int secondOfDay = secondsOfRun % zek::chart::kSecondsPerDay;
        char text[32];
        std::snprintf(text, sizeof text, "Time:%02d:%02d:%02d",
                      secondOfDay / zek::chart::kSecondsPerHour,
                      secondOfDay / zek::chart::kSecondsPerMinute % zek::chart::kMinutesPerHour,
                      secondOfDay % zek::chart::kSecondsPerMinute);
        return text;
    }

    // A cell as the device writes it: «T1=+ 21.7'C».
    static std::string SensorCell(int sensor, double degrees) {
        char text[32];
        // The sign is printed apart from the magnitude because a space stands between them: -4.0
        // becomes "- 4.0". The label goes through %s, so its characters must end in a zero byte.
        std::snprintf(text, sizeof text, "%s%c %.1f'C",
                      zek::chart::sensorLabels[static_cast<std::size_t>(sensor)].data(),
                      degrees < 0 ? '-' : '+', degrees < 0 ? -degrees : degrees);
        return text;
    }

private:
    static std::size_t Index(int row, int column) {
        // Cells lie row after row: row 2, column 3 is element 23. Neither argument is checked
        // against the table's size.
        return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
    }

    std::vector<std::string> cells_;
    std::vector<std::uint32_t> stamps_;
    std::uint32_t lastStamp_ = 0;
};

struct Timing {
    double bestMs = 0.0;
    double medianMs = 0.0;
};

// Runs the work kRepeats times in a row, so it must bear repeating; what it assigns to captured
// variables is left from the last run.
template <typename Work>
Timing Time(Work&& work) {
    std::vector<double> runs;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        // Stored after the elapsed time was taken, so growth of the vector is not measured.
        runs.push_back(elapsed.count());
    }
    std::sort(runs.begin(), runs.end());
    return {runs.front(), runs[runs.size() / 2]};
}

void Print(const char* what, const Timing& timing) {
    std::printf("%-52s best %8.3f ms   median %8.3f ms\n", what, timing.bestMs, timing.medianMs);
}

// What a drawing on a time axis adds to one on the number axis, for the whole table.
void TimeRows(const ReadingCache& cache, const zek::chart::ChartScale& scale) {
    using namespace zek::chart;
    RowTimeline timeline;
    std::printf("\n");
    Print("(c) rows placed on the run's clock, whole table",
          Time([&] { timeline = RowTimeline::Of(cache.Rows()); }));
    // The span, the mapping and the text measure are prepared once, outside the timings that use
    // them.
    const TimeSpan whole = WholeTimeSpan(timeline);
    const TimeMapping mapping = {whole, scale.chartOriginX, scale.chartAxisRight};
    const int labelsEnd = scale.chartAxisRight - kCaptionLeftOfAxisEnd;
    // Stands in for a real font, so the bench needs no display: "12:00" counts as 5 * 7 = 35
    // pixels.
    const TextWidth textWidth = [](std::string_view text) {
        return kCharacterWidth * static_cast<int>(text.size());
    };
    for (const ChartAxis axis : {ChartAxis::kClock, ChartAxis::kElapsed}) {
        TimeTicks ticks;
        // Each axis has its own zero, found before the clock starts, so only the making of the
        // ticks is timed.
        const RunSeconds zero = AxisZero(axis, timeline);
        Print(axis == ChartAxis::kClock ? "    clock ticks of the whole table"
                                        : "    elapsed ticks of the whole table",
              Time([&] { ticks = TimeAxisTicks(mapping, axis, zero, textWidth, labelsEnd); }));
        std::printf("    step %lld s, %zu ticks, from «%s» to «%s»\n",
                    static_cast<long long>(ticks.stepSeconds), ticks.ticks.size(),
                    ticks.ticks.empty() ? "" : ticks.ticks.front().label.c_str(),
                    ticks.ticks.empty() ? "" : ticks.ticks.back().label.c_str());
    }
    std::vector<std::size_t> breaks;
    const TimedSpan all = timeline.Within(whole.start, whole.end);
    Print("    line breaks over the whole table",
          Time([&] { breaks = LineBreaks(timeline.Rows(), all); }));
    TimedSpan shown;
    std::optional<std::size_t> nearest;
    Print("    rows of a view and the row nearest the pointer", Time([&] {
              // A view 100 seconds short of the run at either end, so the search has to find rows
              // inside the timeline and not just its two ends.
              shown = timeline.Within(whole.start + 100.0, whole.end - 100.0);
              nearest = timeline.Nearest(TimeAtPixel(mapping, 400));
          }));
    // The nearest row comes back as an index into the timed rows, and the table's row is looked up
    // through it; 0 is printed when there is none.
    std::printf("    %zu timed rows over %.0f s, %zu breaks; %zu rows in the view, row %zu under "
                "the pointer\n",
                timeline.Rows().size(), whole.Length(), breaks.size(), shown.Size(),
                nearest ? timeline.Rows()[*nearest].row : 0);
}

}  // namespace

int main() {
    const BenchTable table;
    std::printf("table: %d rows x %d columns, all %zu sensors\n\n", kRows, kColumns, kSensorCount);

    std::size_t rowsRead = 0;
    Print("(a) reading cache, built from scratch", Time([&] {
              // A new cache on every run, since a kept one would already hold the readings. Its
              // destruction falls inside the timed work too.
              ReadingCache fresh(kColumns);
              rowsRead = fresh.Refresh(table);
          }));
    std::printf("    rows read per build: %zu\n", rowsRead);

    ReadingCache cache(kColumns);
    // The first refresh stays outside the timing, so the runs below meet a cache that is already
    // up to date.
    cache.Refresh(table);
    Print("    refresh, nothing changed", Time([&] { rowsRead = cache.Refresh(table); }));
    std::printf("    rows read: %zu\n", rowsRead);

    // A table and cache of their own take the writes, so the layout and time axis figures below
    // still rest on the table as built.
    BenchTable changing;
    ReadingCache followed(kColumns);
    followed.Refresh(changing);
    int nextRow = 0;
    Print("    refresh after one row was written", Time([&] {
              // Every run writes the next row, with 20.0 to 26.0 degrees in turn, so each refresh
              // has one new stamp to find. Making and storing the cell text is part of the time.
              changing.Set(nextRow, kFirstSensorColumn,
                           BenchTable::SensorCell(0, 20.0 + nextRow % 7));
              nextRow = (nextRow + 1) % kRows;
              rowsRead = followed.Refresh(changing);
          }));
    std::printf("    rows read: %zu\n\n", rowsRead);

    ChartPicture picture;
    Print("(b) range + layout + reduced lines, 760x450, 8 lines",
          Time([&] { picture = zek::chart::LayoutChart(kPanel, cache.Rows(), kAllLines); }));

    std::size_t reducedPoints = 0;
    for (const zek::chart::SeriesLine& line : picture.series) {
        reducedPoints += line.points.size();
    }
    std::size_t exactPoints = 0;
    Print("    exact point lists of the 8 lines, for comparison", Time([&] {
              // The work runs 15 times; without this reset the sum would come out 15 times too
              // large and the reduced share printed below 15 times too small.
              exactPoints = 0;
              for (int sensor = 0; sensor < static_cast<int>(kSensorCount); ++sensor) {
                  exactPoints +=
                      zek::chart::ExactSeriesPoints(picture.scale, cache.Rows(), sensor).size();
              }
          }));
    std::printf("    scale: %d rows per grid column, %.0f degrees per grid row (%.0f to %.0f)\n",
                picture.scale.chartXStep, static_cast<double>(picture.scale.chartYStep),
                static_cast<double>(picture.scale.range.chartMin),
                static_cast<double>(picture.scale.range.chartMax));
    std::printf(
        "    points to draw: %zu exact, %zu reduced (%.1f%%), %zu lines, %zu grid lines, %zu "
        "texts\n",
        exactPoints, reducedPoints,
        100.0 * static_cast<double>(reducedPoints) / static_cast<double>(exactPoints),
        picture.series.size(), picture.gridLines.size(), picture.texts.size());

    // Comes last because it needs the filled cache and the axis ends of the picture laid out
    // above.
    TimeRows(cache, picture.scale);
    return 0;
}

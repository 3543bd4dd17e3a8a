// The GUI thread's rxTimer tick with the real main window: the records turned into rows and
// the grid brought in line (the tick's work), beside the session journal's hand-off of the
// same rows and the alarm check of them with all eight sensors watched, for one record and a
// burst of 64. Needs a display (run it under xvfb-run).
// Journals go to a fresh folder under the temporary folder, removed at the end.

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "alarm/sensor_limits.h"
#include "journal_bench_support.h"
#include "measure/record_parser.h"
#include "program/measurement_grid_table.h"
#include "program/program_state.h"
#include "ui/zek6418_frame.h"

namespace {

using zek::bench::Median;
using zek::bench::Record;

using Clock = std::chrono::steady_clock;
constexpr int kTicks = 400;

}  // namespace

int main(int argc, char** argv) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zek6418-journal-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    setenv("ZEK6418_JOURNAL_DIR", pattern.c_str(), 1);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    auto* frame = new ZEK6418Frame(nullptr);
    auto& s = zek::program::state();
    // The records' temperatures lie between -99.9 and 99.9 °C: watched, never in alarm.
    std::array<zek::alarm::SensorLimits, zek::measure::kSensorCount> limits{};
    for (auto& sensor : limits) sensor = {-150.0, 150.0, zek::alarm::kDefaultHysteresis, 0};
    s.alarms.ApplyLimits(limits);
    s.alarms.LinkUp();
    unsigned number = 1;
    std::printf("rxTimer tick on the GUI thread, median of %d ticks\n", kTicks);
    for (const unsigned records : {1u, 64u}) {
        std::vector<double> work;
        std::vector<double> journal;
        std::vector<double> alarms;
        for (int tick = 0; tick < kTicks; ++tick) {
            std::string pending;
            for (unsigned r = 0; r < records; ++r) pending += Record(number++);
            const std::uint64_t before = s.table.RecordsStored();
            const Clock::time_point start = Clock::now();
            zek::measure::ParsePending(pending, s.table);
            zek::program::RefreshMeasurementGrid();
            const Clock::time_point worked = Clock::now();
            const auto stored = static_cast<std::size_t>(s.table.RecordsStored() - before);
            s.journal.RecordsStored(s.table, stored);
            const Clock::time_point handed = Clock::now();
            s.alarms.RecordsStored(s.table, stored);
            const Clock::time_point checked = Clock::now();
            work.push_back(std::chrono::duration<double, std::micro>(worked - start).count());
            journal.push_back(std::chrono::duration<double, std::micro>(handed - worked).count());
            alarms.push_back(std::chrono::duration<double, std::micro>(checked - handed).count());
            // At the real pace of a tick every 50 ms the writer is done before the next one.
            s.journal.WaitUntilWritten(std::chrono::seconds(1));
        }
        const double w = Median(work);
        const double j = Median(journal);
        const double a = Median(alarms);
        std::printf("  %2u record(s): tick's work %8.1f us, journal adds %6.1f us = %5.1f %%"
                    " (targets: < 100 us for one record, < 5 %% for 64), alarms of 8 sensors"
                    " add %5.2f us = %4.1f %% (target < 1 %%)\n",
                    records, w, j, 100.0 * j / w, a, 100.0 * a / w);
    }
    s.journal.Close();
    frame->Destroy();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return 0;
}

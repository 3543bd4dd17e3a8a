// Figures for the alarms: the time the check of one record takes on the GUI thread, beside the
// tick's own work on that record (its bytes parsed into a row of the table), with no sensor,
// one and all eight watched, in range and with every watched sensor in alarm; and what that
// check takes of one processor core while the thermometer sends at the full line rate.
//
// Usage: alarm_bench

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "alarm/alarm_monitor.h"
#include "journal_bench_support.h"
#include "measure/measurement_table.h"
#include "measure/record_parser.h"

namespace {

using zek::bench::Median;
using zek::bench::Record;
namespace alarm = zek::alarm;
namespace measure = zek::measure;
using Clock = std::chrono::steady_clock;

// 19200 baud, 8N1: the most bytes a second the thermometer can send.
constexpr double kLineBytesPerSecond = 19200.0 / 10;

// Records per timed batch: one record alone is below the clock's resolution.
constexpr std::size_t kBatch = 64;
constexpr int kRepeats = 1000;  // 64,000 rows: the table never wraps

double NanosecondsPerRecord(Clock::duration batch) {
    return std::chrono::duration<double, std::nano>(batch).count() / kBatch;
}

struct Watch {
    const char* name;
    std::size_t sensors;  // T1 onwards
    alarm::SensorLimits limits;
};

struct Cost {
    double parseNs = 0;  // the tick's own work per record
    double alarmNs = 0;  // the alarm check per record
};

Cost MeasurePerRecord(const Watch& watch) {
    alarm::AlarmMonitor monitor;
    for (std::size_t sensor = 0; sensor < watch.sensors; ++sensor) {
        monitor.SetLimits(sensor, watch.limits);
    }
    monitor.OnLinkUp(Clock::now());
    measure::MeasurementTable table;
    std::vector<double> parse;
    std::vector<double> check;
    std::size_t events = 0;
    unsigned number = 1;
    for (int i = 0; i < kRepeats; ++i) {
        std::string pending;
        for (std::size_t r = 0; r < kBatch; ++r) pending += Record(number++);
        const std::size_t firstRow = table.RowCount();
        const Clock::time_point start = Clock::now();
        measure::ParsePending(pending, table);
        const Clock::time_point parsed = Clock::now();
        for (std::size_t row = firstRow; row < firstRow + kBatch; ++row) {
            events += monitor.OnRecord(table.Row(row), parsed).size();
        }
        const Clock::time_point checked = Clock::now();
        parse.push_back(NanosecondsPerRecord(parsed - start));
        check.push_back(NanosecondsPerRecord(checked - parsed));
    }
    // Keeps the checks from being optimised away, and shows the alarms were on where meant.
    std::printf("  %-44s events %6zu, ", watch.name, events);
    return {Median(parse), Median(check)};
}

}  // namespace

int main() {
    // The records' temperatures lie between -99.9 and 99.9 °C.
    const alarm::SensorLimits inRange{-150.0, 150.0, alarm::kDefaultHysteresis, 0};
    const alarm::SensorLimits allOver{std::nullopt, -150.0, alarm::kDefaultHysteresis, 0};
    const Watch watches[] = {
        {"no sensor watched", 0, inRange},
        {"T1 watched, in range", 1, inRange},
        {"all 8 watched, in range", 8, inRange},
        {"all 8 watched, every one in alarm", 8, allOver},
    };
    const double recordsPerSecond = kLineBytesPerSecond / static_cast<double>(Record(1).size());
    std::printf(
        "GUI thread per record (median of %d batches of %zu records); share: of one core"
        " at the line rate, %.1f records/s\n",
        kRepeats, kBatch, recordsPerSecond);
    for (const Watch& watch : watches) {
        const Cost cost = MeasurePerRecord(watch);
        std::printf("parse %6.1f ns, alarm check %6.1f ns, check / parse %6.2f %%, share %.5f %%\n",
                    cost.parseNs, cost.alarmNs, 100.0 * cost.alarmNs / cost.parseNs,
                    100.0 * cost.alarmNs * 1e-9 * recordsPerSecond);
    }
    return 0;
}

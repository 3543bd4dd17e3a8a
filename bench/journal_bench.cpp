// Figures for the session journal: the time the GUI thread adds to an rxTimer tick when it hands
// the tick's rows to the journal (one record; a burst of 64), beside the tick's own work of
// turning the received bytes into rows; and the processor time of the tick loop with an idle
// and with a streaming link, journal on beside off, in the same run.
//
// Journals go to a fresh folder under the temporary folder, removed at the end.
// Usage: journal_bench [--seconds N]   (each processor-time figure over N seconds, default 5)

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "journal_bench_support.h"
#include "measure/journal_writer.h"
#include "measure/measurement_file.h"
#include "measure/measurement_table.h"
#include "measure/record_parser.h"

namespace {

using zek::bench::Median;
using zek::bench::Record;

namespace measure = zek::measure;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDefaultSeconds = 5;
constexpr int kRepeats = 2000;
constexpr auto kTick = 50ms;
// 19200 baud, 8N1: at the full line rate a tick brings about this many bytes.
constexpr std::size_t kLineBytesPerTick = 19200 / 10 / 20;

double ProcessCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

double Microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

struct TickCost {
    double parseUs = 0;      // the tick's own work: bytes into rows
    double serializeUs = 0;  // of the journal's part: the rows made file bytes
    double journalUs = 0;    // added by the journal: the bytes made and handed over
};

// Median cost of ticks that each bring `records` records.
TickCost MeasureTick(std::size_t records, const std::string& folder) {
    measure::JournalWriter writer;
    measure::MeasurementTable table;
    std::vector<double> parse;
    std::vector<double> serialize;
    std::vector<double> journal;
    unsigned number = 1;
    for (int i = 0; i < kRepeats; ++i) {
        std::string pending;
        for (std::size_t r = 0; r < records; ++r) pending += Record(number++);
        const std::uint64_t before = table.RecordsStored();
        const Clock::time_point start = Clock::now();
        measure::ParsePending(pending, table);
        const Clock::time_point parsed = Clock::now();
        std::string bytes = writer.SpareBuffer();
        measure::AppendLatestRecords(
            table, static_cast<std::size_t>(table.RecordsStored() - before), bytes);
        const Clock::time_point serialized = Clock::now();
        writer.Append(folder, std::move(bytes), std::time(nullptr));
        const Clock::time_point handed = Clock::now();
        parse.push_back(Microseconds(parsed - start));
        serialize.push_back(Microseconds(serialized - parsed));
        journal.push_back(Microseconds(handed - parsed));
        // At the real pace of a tick every 50 ms the writer is done before the next one.
        writer.WaitUntilWritten(1s);
    }
    writer.EndSession();
    return {Median(parse), Median(serialize), Median(journal)};
}

// Processor time of the process over `seconds` of ticks bringing `bytesPerTick` bytes.
double LoopCpuSeconds(int seconds, std::size_t bytesPerTick, bool journalOn,
                      const std::string& folder) {
    measure::JournalWriter writer;
    measure::MeasurementTable table;
    std::string stream;
    unsigned number = 1;
    const double cpuBefore = ProcessCpuSeconds();
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    for (Clock::time_point tick = Clock::now(); tick < end; tick += kTick) {
        std::this_thread::sleep_until(tick);
        while (stream.size() < bytesPerTick) stream += Record(number++);
        const std::string pending = stream.substr(0, bytesPerTick);
        const std::uint64_t before = table.RecordsStored();
        const std::size_t consumed = measure::ParsePending(pending, table).consumed;
        stream.erase(0, consumed);
        const auto stored = static_cast<std::size_t>(table.RecordsStored() - before);
        if (journalOn && stored > 0) {
            std::string bytes = writer.SpareBuffer();
            measure::AppendLatestRecords(table, stored, bytes);
            writer.Append(folder, std::move(bytes), std::time(nullptr));
        }
    }
    writer.EndSession();
    writer.WaitUntilWritten(5s);
    return ProcessCpuSeconds() - cpuBefore;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = kDefaultSeconds;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[2]));
    std::string pattern = (std::filesystem::temp_directory_path() / "zek6418-journal-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;

    std::printf("GUI thread per rxTimer tick (median of %d ticks)\n", kRepeats);
    for (const std::size_t records : {std::size_t{1}, std::size_t{64}}) {
        const TickCost cost = MeasureTick(records, folder);
        std::printf("  %2zu record(s): parse %8.2f us, journal adds %8.2f us (of it file bytes"
                    " %6.2f us), journal / parse %6.3f\n",
                    records, cost.parseUs, cost.journalUs, cost.serializeUs,
                    cost.journalUs / cost.parseUs);
    }

    std::printf("processor time of %d s of ticks every %lld ms\n", seconds,
                static_cast<long long>(kTick.count()));
    for (const auto& [name, bytes] : {std::pair<const char*, std::size_t>{"idle link", 0},
                                      {"streaming link (line rate)", kLineBytesPerTick}}) {
        const double off = LoopCpuSeconds(seconds, bytes, false, folder);
        const double on = LoopCpuSeconds(seconds, bytes, true, folder);
        std::printf("  %-28s journal off %7.4f s, on %7.4f s, on/off %6.2f\n", name, off, on,
                    off > 0 ? on / off : 0.0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

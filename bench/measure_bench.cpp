// Figures for the measurement core: a full table of 65,534 rows parsed,
// saved, read back and loaded, timed next to Python splitting the same file,
// and the memory the table takes next to the toolkit's plain string table.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "measure/csv_export.h"
#include "measure/measurement_file.h"
#include "measure/measurement_table.h"
#include "measure/record_parser.h"
#include "measure/whole_file.h"
#include "resident_memory.h"

namespace {

using zek::bench::kMegabyte;
using zek::bench::ResidentMegabytes;
using zek::measure::MeasurementTable;

constexpr std::size_t kRows = MeasurementTable::kMaxRows;
constexpr int kRepeats = 5;
// The toolkit's plain string table holding the same 655,340 cells.
constexpr double kStringTableMegabytes = 91.0;

// What the thermometer sends for record `number`: fields one space apart, then CR LF.
std::string DeviceRecord(unsigned number) {
    // A record is 119 characters with its CR LF (8 for the number, 14 for the time, eight readings
    // of 11 with 7 spaces between them, 2 for the line end), so 160 leaves room for the
    // terminating zero. The width holds because numbers stay within five digits, whole degrees
    // within 18 to 24 and tenths within one digit. Record 3661 reads N:03661 Time:01:01:01 T1=+
    // 18.1'C, since 3661 % 7 is 0 and 3661 % 10 is 1.
    char record[160];
    std::snprintf(
        record, sizeof record,
        "N:%05u Time:%02u:%02u:%02u T1=+ %2u.%u'C T2=+ %2u.%u'C T3=+ %2u.%u'C T4=+ %2u.%u'C "
        "T5=+ %2u.%u'C T6=+ %2u.%u'C T7=+ %2u.%u'C T8=+ %2u.%u'C\r\n",
        number, number / 3600 % 24, number / 60 % 60, number % 60, 18 + number % 7, number % 10,
        18 + (number + 1) % 7, (number + 3) % 10, 18 + (number + 2) % 7, (number + 6) % 10,
        18 + (number + 3) % 7, (number + 9) % 10, 18 + (number + 4) % 7, (number + 2) % 10,
        18 + (number + 5) % 7, (number + 5) % 10, 18 + (number + 6) % 7, (number + 8) % 10,
        19 + number % 5, (number + 1) % 10);
    return record;
}

// One timed run on the steady clock, which a change of the system time cannot disturb. The call
// through std::function is part of the figure, negligible next to milliseconds of work.
double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of several runs; `prepare` runs untimed before each.
double BestSecondsOf(const std::function<void()>& prepare, const std::function<void()>& work) {
    // Larger than any real run, so the first run always replaces it.
    double best = 1e9;
    for (int run = 0; run < kRepeats; ++run) {
        prepare();
        best = std::min(best, SecondsOf(work));
    }
    return best;
}

// Bytes in chunks that malloc's arenas have handed out and not yet got back. Freed memory the
// process still holds is left out here, though it can still show in the resident figure.
double HeapMegabytes() { return static_cast<double>(::mallinfo2().uordblks) / kMegabyte; }

// Python's split of the same bytes, timed by Python itself without the read; best of several runs.
double PythonSplitSeconds(const std::string& path) {
    // The shell sees the script in double quotes and the path in single quotes, so the path must
    // not contain a single quote; Python gets it as sys.argv[1]. The clock starts after the read,
    // so only the split is timed.
    const std::string command =
        "python3 -c \"import time,sys; d=open(sys.argv[1],'rb').read(); t=time.perf_counter(); "
        "d.split(b';'); print(time.perf_counter()-t)\" '" +
        path + "'";
    // Negative means no figure yet, and is also what the caller gets when Python cannot be run.
    double best = -1;
    for (int run = 0; run < kRepeats; ++run) {
        FILE* python = ::popen(command.c_str(), "r");
        if (python == nullptr) return -1;
        double seconds = -1;
        // With no python3 installed popen still succeeds, because the shell itself starts; it is
        // the missing number on its output that shows the failure.
        const bool read = std::fscanf(python, "%lf", &seconds) == 1;
        ::pclose(python);
        if (!read) return -1;
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

}  // namespace

int main() {
    std::string received;
    // Built before the memory baselines are taken, so these roughly 7.8 MB of input (65,534
    // records of 119 bytes) do not count towards the table.
    for (unsigned number = 1; number <= kRows; ++number) received += DeviceRecord(number);

    // Memory first, while the heap is still fresh.
    const double residentBefore = ResidentMegabytes();
    const double heapBefore = HeapMegabytes();
    // Constructed after both baselines, so whatever the table allocates falls within the measured
    // growth.
    MeasurementTable table;
    // Timed once and not as the best of several, because this run also fills the table whose
    // memory the next lines measure; a repeat would start from a full table.
    const double parseSeconds = SecondsOf([&] { zek::measure::ParsePending(received, table); });
    const double tableResident = ResidentMegabytes() - residentBefore;
    const double tableHeap = HeapMegabytes() - heapBefore;

    std::string fileText;
    // Every run builds the same text again from the unchanged table. The last one stays in
    // fileText, the reference for the round trip below.
    const double saveSeconds =
        BestSecondsOf([] {}, [&] { fileText = zek::measure::SerializeTable(table); });
    // The save makes the spreadsheet form too, before its dialogs.
    std::string csvText;
    const double csvSeconds =
        BestSecondsOf([] {}, [&] { csvText = zek::measure::SerializeTableAsCsv(table); });

    char folderTemplate[] = "/tmp/zek_measure_bench_XXXXXX";
    if (::mkdtemp(folderTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = folderTemplate;
    const std::string path = folder + "/ZEK6418_pomiary.txt";
    bool written = true;
    // The write stands before && written, so it happens in each run even after one has failed,
    // while a single failure keeps written false to the end.
    const double writeSeconds = BestSecondsOf(
        [] {}, [&] { written = zek::measure::WriteFileReplacing(path, fileText).ok() && written; });

    zek::measure::ReadResult read;
    const double readSeconds =
        BestSecondsOf([] {}, [&] { read = zek::measure::ReadWholeFile(path); });

    MeasurementTable loaded;
    zek::measure::LoadOutcome outcome;
    // Clearing is the untimed preparation: each run loads into an emptied table, and the row count
    // checked below is that of one load, not of five.
    const double loadSeconds =
        BestSecondsOf([&] { loaded.ClearForLoad(); },
                      [&] { outcome = zek::measure::LoadMeasurementText(read.bytes, loaded, {}); });
    // Three checks: the bytes read equal the text saved, no row is lost or added, and the loaded
    // table serializes to the same text again. A mismatch only marks the first printed line; the
    // exit code stays 0.
    const bool same = read.bytes == fileText && loaded.RowCount() == kRows &&
                      zek::measure::SerializeTable(loaded) == fileText;

    // Has to run before the folder is removed, since Python opens the same file.
    const double pythonSeconds = PythonSplitSeconds(path);
    std::filesystem::remove_all(folder);

    std::printf("measurement table of %zu rows, file of %.2f MB%s\n", kRows,
                static_cast<double>(fileText.size()) / kMegabyte,
                written && same ? "" : "  [round trip FAILED]");
    std::printf("  parse of the received records   %8.2f ms\n", parseSeconds * 1e3);
    std::printf("  save: table to file text        %8.2f ms\n", saveSeconds * 1e3);
    std::printf("  save: table to CSV text         %8.2f ms  (%.2f MB)\n", csvSeconds * 1e3,
                static_cast<double>(csvText.size()) / kMegabyte);
    std::printf("  save: write, sync and rename    %8.2f ms\n", writeSeconds * 1e3);
    std::printf("  load: read whole file           %8.2f ms\n", readSeconds * 1e3);
    std::printf("  load: file text into the table  %8.2f ms  (%zu rows)\n", loadSeconds * 1e3,
                outcome.rowsRead);
    // A missing python3 gives -1, and then neither the split time nor the ratio is printed.
    if (pythonSeconds > 0) {
        std::printf("  python3 bytes.split(b';') alone %8.2f ms  (read not timed)\n",
                    pythonSeconds * 1e3);
        std::printf("  load into table / python split  %8.2f  (target <= 1)\n",
                    loadSeconds / pythonSeconds);
    } else {
        std::printf("  python3 split: not available\n");
    }
    std::printf("memory of the full table\n");
    std::printf("  resident set growth             %8.2f MB\n", tableResident);
    std::printf("  heap in use growth              %8.2f MB\n", tableHeap);
    std::printf("  toolkit string table, reference %8.2f MB\n", kStringTableMegabytes);
    std::printf("  resident / reference            %8.3f  (target < 0.25)\n",
                tableResident / kStringTableMegabytes);
    return 0;
}

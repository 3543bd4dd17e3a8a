// The logger's cost as a service pays it: the real process measuring from the emulator, its
// processor time and resident memory at one record a second and at the full line rate.
// Prints figures; asserts nothing.
//
// Usage: logger_bench [--seconds N]   (default 60 per rate)

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "resident_memory.h"
#include "e2e/emulator_process.h"
#include "support/child_process.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kStartLimit{10000};

// Processor time (user + system) of a running process, from /proc.
double ProcessorSeconds(pid_t pid) {
    double seconds = 0;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    const std::size_t close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream rest(text.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int index = 3; rest >> field; ++index) {
            if (index == 14) utime = std::stoull(field);
            if (index == 15) {
                stime = std::stoull(field);
                break;
            }
        }
        seconds = static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    return seconds;
}

// The records of the folder's journals, and how many numbers are missing between its first
// and its last (0: every record the emulator sent meanwhile is there).
struct JournaledRecords {
    std::size_t count = 0;
    long missing = 0;
};

JournaledRecords RecordsIn(const fs::path& folder) {
    static const std::regex number("N:(\\d+);");
    std::vector<fs::path> journals;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") journals.push_back(entry.path());
    }
    std::sort(journals.begin(), journals.end());
    std::vector<long> numbers;
    for (const fs::path& journal : journals) {
        std::ifstream in(journal, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
             it != std::sregex_iterator(); ++it) {
            numbers.push_back(std::stol((*it)[1]));
        }
    }
    JournaledRecords records;
    records.count = numbers.size();
    if (!numbers.empty()) {
        records.missing = numbers.back() - numbers.front() + 1 - static_cast<long>(numbers.size());
    }
    return records;
}

void Measure(const char* label, const std::vector<std::string>& emulatorOptions, int seconds) {
    zek::test::ScratchFolder scratch;
    zek::test::EmulatorProcess emulator(emulatorOptions);
    const auto port = emulator.NextLine(kStartLimit);
    if (!port) {
        std::printf("%s: the emulator did not start\n", label);
        return;
    }
    const fs::path journal = scratch.path() / "sesje";
    zek::test::ChildProcess logger(ZEK_LOGGER_PATH, {"--port", *port, "--journal-dir", journal.string()},
                                   zek::test::ChildProcess::Stderr::kMerge);
    if (!logger.NextLine(kStartLimit)) {
        std::printf("%s: the logger did not start\n", label);
        return;
    }
    const double startSeconds = ProcessorSeconds(logger.pid());
    const Clock::time_point begun = Clock::now();
    // The measurement is the passing of time itself.
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double endSeconds = ProcessorSeconds(logger.pid());
    const double residentMegabytes = zek::bench::ResidentMegabytesOf(std::to_string(logger.pid()));
    const double elapsed = std::chrono::duration<double>(Clock::now() - begun).count();
    logger.Stop(SIGTERM);
    emulator.Stop(SIGTERM);
    const double cpuShare = 100.0 * (endSeconds - startSeconds) / elapsed;
    const JournaledRecords records = RecordsIn(journal);
    std::printf("%-22s %6.1f s  processor %6.3f %% of one core  resident %6.1f MB  "
                "records journaled %zu, missing between them %ld\n",
                label, elapsed, cpuShare, residentMegabytes, records.count, records.missing);
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "Usage: logger_bench [--seconds N]\n");
            return 2;
        }
    }
    std::printf("zek6418-logger on the emulator, %d s per rate (processor time from /proc)\n",
                seconds);
    Measure("one record a second", {"--interval", "1000"}, seconds);
    Measure("full line rate", {"--full-rate"}, seconds);
    return 0;
}

#pragma once
// The process's resident memory as the system counts it, for the benchmarks' memory figures.

#include <unistd.h>

#include <cstdio>
#include <string>

namespace zek::bench {

inline constexpr double kMegabyte = 1024.0 * 1024.0;

// Of the process /proc names `process` ("self", or a process id).
inline double ResidentMegabytesOf(const std::string& process) {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen(("/proc/" + process + "/statm").c_str(), "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMegabyte;
}

inline double ResidentMegabytes() { return ResidentMegabytesOf("self"); }

}  // namespace zek::bench

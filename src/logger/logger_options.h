#pragma once
// The logger's command line. Every option but --help, --version and --influx takes a value,
// given as the next argument or after '=' (--port=/dev/ttyUSB0).

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace zek::logger {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The longest --interval: a day.
inline constexpr int kMaxIntervalSeconds = 86400;

struct LoggerOptions {
    std::optional<std::string> port;        // without it the COM ports are searched
    std::optional<std::string> config;      // the settings file
    std::optional<std::string> journalDir;  // without it the window's journal folder
    std::optional<int> intervalSeconds;     // without it the logger only listens
    std::optional<std::string> output;      // a measurement file every record is appended to
    std::optional<std::string> mqtt;        // the broker's URL; without it the settings' one
    bool influx = false;                    // each record as line protocol on standard output
};

// Either the options to run with, or the exit status of an answered command line (help or
// version written to `out`; a fault named on `err`, followed by the help). A broker URL that
// cannot be read is refused here, with what is wrong and never the URL itself.
std::variant<LoggerOptions, int> ReadCommandLine(int argc, const char* const* argv,
                                                 std::ostream& out, std::ostream& err);

}  // namespace zek::logger

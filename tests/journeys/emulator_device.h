#pragma once
// The real emulator process as the thermometer of a journey: started with the journey's
// options, its port path taken from its first line of output. Whatever happens in the test,
// the process is stopped and reaped when this object goes away.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "e2e/emulator_process.h"
#include "support/pty_number_hold.h"

namespace zek::test {

class EmulatorDevice {
public:
    using Clock = std::chrono::steady_clock;

    // Generous, because CI machines can be slow; a passing journey never waits this long.
    static constexpr std::chrono::milliseconds kStartLimit{5000};

    explicit EmulatorDevice(const std::vector<std::string>& options)
        : startedBefore_(Clock::now()), process_(options) {
        if (std::optional<std::string> line = process_.NextLine(kStartLimit)) Announced(*line);
    }

    // Call through ASSERT_TRUE: without a port there is no journey.
    bool ok() const { return process_.running() && !path_.empty() && holdsNumbers_; }
    // The current port; a new one after the device came back.
    const std::string& path() const { return path_; }

    // No record can carry a time later than this: the whole seconds since the process was
    // started, rounded up.
    std::chrono::seconds LatestRecordTime() const {
        return std::chrono::ceil<std::chrono::seconds>(Clock::now() - startedBefore_);
    }

    // Whether a device that vanished has announced its new port; once true, it stays true. It
    // looks only briefly, so it can sit in a condition that the GUI event pump checks again
    // and again.
    bool CameBack() {
        constexpr std::chrono::milliseconds kGlance{1};
        if (std::optional<std::string> line = process_.NextLine(kGlance)) {
            Announced(*line);
            cameBack_ = true;
        }
        return cameBack_;
    }

    EmulatorProcess& process() { return process_; }

private:
    // The program reopens a port that vanished, and goes on after the device (the process) has
    // ended, until the test's window closes: the port's number stays the test's.
    void Announced(const std::string& path) {
        path_ = path;
        holdsNumbers_ = holdsNumbers_ && HoldPtyNumber(path);
    }

    Clock::time_point startedBefore_;
    EmulatorProcess process_;
    std::string path_;
    bool cameBack_ = false;
    bool holdsNumbers_ = true;
};

}  // namespace zek::test

#pragma once
// What the logger tests send and expect: records with known readings, and a clean exit; and
// how long they wait for it.

#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "emulator/thermometer_record.h"

namespace zek::test {

// Generous, for a loaded machine; a passing test never waits this long.
inline constexpr std::chrono::seconds kEventLimit{30};
inline constexpr std::chrono::seconds kStopLimit{10};
// A look at what is there already, without waiting for more.
inline constexpr std::chrono::milliseconds kGlance{20};

// Record `sequence`: sensor k reads -20 + 7.5 (k - 1) + 0.1 sequence.
inline zek::emu::RecordContent Record(std::uint64_t sequence) {
    zek::emu::RecordContent content;
    content.sequence = sequence;
    content.sinceStart = std::chrono::seconds(sequence);
    for (std::size_t sensor = 0; sensor < content.readings.size(); ++sensor) {
        content.readings[sensor] = -20.0 + 7.5 * static_cast<double>(sensor) +
                                   0.1 * static_cast<double>(sequence);
    }
    return content;
}

inline bool ExitedCleanly(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace zek::test

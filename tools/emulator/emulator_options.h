#pragma once
// The command line of zek6418-emu: how the emulated thermometer behaves.

#include <bitset>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "emulator/temperature_profile.h"
#include "emulator/thermometer_record.h"

namespace zek::emu {

struct EmulatorOptions {
    std::chrono::milliseconds interval{0};  // 0: records only on request
    bool fullRate = false;                  // stream back to back at the line rate
    std::optional<std::uint64_t> count;     // stop after this many records
    std::uint64_t seed = kDefaultSeed;
    SensorProfiles profiles = DefaultProfiles(kDefaultSeed);
    std::bitset<kSensorCount> withoutNumber;  // sensors that report dashes
    bool silent = false;
    std::size_t splitBytes = 0;  // 0: each write carries whole records
    std::size_t burst = 1;       // records per answer or tick
    bool garbage = false;
    std::string linkPath;  // empty: no link
    std::optional<std::uint64_t> vanishAfter;
    std::optional<std::chrono::milliseconds> returnAfter;
};

struct OptionsParseResult {
    std::optional<EmulatorOptions> options;  // empty on error and on --help
    bool helpRequested = false;
    std::string error;
};

OptionsParseResult ParseOptions(int argc, const char* const argv[]);

std::string UsageText(std::string_view programName);

}  // namespace zek::emu

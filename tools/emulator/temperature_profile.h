#pragma once
// How each emulated sensor's temperature moves from record to record. Every profile is a
// pure function of the record's place in the sequence (and a seed for noise), so the same
// options always give the same stream.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "emulator/thermometer_record.h"

namespace zek::emu {

struct ConstantProfile {
    double celsius = 0.0;
};

struct RampProfile {
    double start = 0.0;  // the value of the first record
    double stepPerRecord = 0.0;
};

struct SineProfile {
    double centre = 0.0;
    double amplitude = 0.0;
    double periodRecords = 1.0;  // always > 0
    double phaseRecords = 0.0;   // shifts the curve along the record axis
};

// Independent uniform values in [centre - amplitude, centre + amplitude].
struct NoiseProfile {
    double centre = 0.0;
    double amplitude = 0.0;
};

using TemperatureProfile = std::variant<ConstantProfile, RampProfile, SineProfile, NoiseProfile>;
using SensorProfiles = std::array<TemperatureProfile, kSensorCount>;

inline constexpr std::uint64_t kDefaultSeed = 6418;

// The temperature of one sensor (0..7) in the record with the given sequence (1 = first).
double TemperatureAt(const TemperatureProfile& profile, int sensor, std::uint64_t sequence,
                     std::uint64_t seed);

// Every sensor's temperature for one record, all with a number.
SensorReadings ReadingsAt(const SensorProfiles& profiles, std::uint64_t sequence,
                          std::uint64_t seed);

// Eight slow sine curves, well apart, all between -10 and 40 'C; the seed shifts their phases.
SensorProfiles DefaultProfiles(std::uint64_t seed);

struct ProfileParseResult {
    std::optional<SensorProfiles> profiles;  // empty when the text is malformed
    std::string error;                       // why, for the user
};

// A comma-separated list of up to eight items, one per sensor from T1 on:
//   const:VALUE   ramp:START:STEP   sine:CENTRE:AMPLITUDE:PERIOD[:PHASE]   noise:CENTRE:AMPLITUDE
// An empty item, and every sensor past the end of the list, keeps its profile from `defaults`.
ProfileParseResult ParseProfiles(std::string_view list, const SensorProfiles& defaults);

}  // namespace zek::emu

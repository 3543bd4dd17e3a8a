/*
 * Turns a text list into one temperature profile per sensor and computes each sensor's value for a
 * given record. ParseProfiles cuts the list at commas, ParseItem cuts an item at colons and builds
 * the matching variant alternative, and unlisted sensors stay with the supplied defaults.
 * ReadingsAt later walks the sensors and lets Evaluator pick the formula for the stored
 * alternative. No state is carried between calls, so records can be computed in any order or
 * repeated with the same result.
 */
#include "emulator/temperature_profile.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace zek::emu {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr char kItemSeparator = ',';
constexpr char kParameterSeparator = ':';

// splitmix64's finaliser: a cheap, well-mixed hash, so noise needs no generator state.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A value in [0, 1) that depends only on its three inputs.
double UnitHash(std::uint64_t seed, std::uint64_t stream, std::uint64_t index) {
    const std::uint64_t bits = Mix(Mix(Mix(seed) ^ stream) ^ index);
    constexpr double kTwoTo53 = 9007199254740992.0;
    // Dropping 11 bits leaves 53, which a double holds exactly. The largest quotient is therefore
    // (2^53 - 1) / 2^53, still below 1; converting all 64 bits could round up to 1.
    return static_cast<double>(bits >> 11) / kTwoTo53;
}

// Records are counted from 1; the curves start at their origin with the first one.
double RecordsSinceFirst(std::uint64_t sequence) {
    // Without the test for 0 the unsigned subtraction would wrap to a huge count.
    return sequence == 0 ? 0.0 : static_cast<double>(sequence - 1);
}

struct Evaluator {
    int sensor;
    std::uint64_t sequence;
    std::uint64_t seed;

    double operator()(const ConstantProfile& p) const { return p.celsius; }
    double operator()(const RampProfile& p) const {
        // With start 20 and step 0.5, record 5 is four steps on: 22.0.
        return p.start + p.stepPerRecord * RecordsSinceFirst(sequence);
    }
    double operator()(const SineProfile& p) const {
        // With period 120 and phase 0, record 31 gives 30 / 120 = 0.25 turns, the crest: centre +
        // amplitude.
        const double turns = (RecordsSinceFirst(sequence) + p.phaseRecords) / p.periodRecords;
        return p.centre + p.amplitude * std::sin(kTwoPi * turns);
    }
    double operator()(const NoiseProfile& p) const {
        // The sensor number selects the stream, so two sensors with the same noise profile still
        // get separate values.
        const double unit = UnitHash(seed, static_cast<std::uint64_t>(sensor), sequence);
        // Stretches [0, 1) to [-1, 1): a unit of 0.75 becomes 0.5, half the amplitude above the
        // centre.
        return p.centre + p.amplitude * (2.0 * unit - 1.0);
    }
};

// Keeps empty parts: "a,,b" yields three, and an empty text yields one empty part, so the result
// has at least one element. The parts are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

std::optional<double> ParseNumber(std::string_view text) {
    // from_chars takes a leading minus but rejects a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "21x" fails; from_chars also accepts "inf" and "nan",
    // which the finite check turns away.
    if (text.empty() || status != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads "kind:a:b..." into a profile; the kind decides how many numbers it takes.
std::optional<TemperatureProfile> ParseItem(std::string_view item) {
    const std::vector<std::string_view> parts = Split(item, kParameterSeparator);
    std::vector<double> numbers;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::optional<double> number = ParseNumber(parts[i]);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    const std::string_view kind = parts.front();
    if (kind == "const" && numbers.size() == 1) return ConstantProfile{numbers[0]};
    if (kind == "ramp" && numbers.size() == 2) return RampProfile{numbers[0], numbers[1]};
    if (kind == "noise" && numbers.size() == 2) return NoiseProfile{numbers[0], numbers[1]};
    // The period divides in Evaluator, so zero and negative values are refused here.
    if (kind == "sine" && (numbers.size() == 3 || numbers.size() == 4) && numbers[2] > 0.0) {
        return SineProfile{numbers[0], numbers[1], numbers[2],
                           numbers.size() == 4 ? numbers[3] : 0.0};
    }
    return std::nullopt;
}

}  // namespace

double TemperatureAt(const TemperatureProfile& profile, int sensor, std::uint64_t sequence,
                     std::uint64_t seed) {
    // A new alternative in TemperatureProfile needs its own overload in Evaluator, or this call
    // does not compile.
    return std::visit(Evaluator{sensor, sequence, seed}, profile);
}

SensorReadings ReadingsAt(const SensorProfiles& profiles, std::uint64_t sequence,
                          std::uint64_t seed) {
    SensorReadings readings;
    for (int sensor = 0; sensor < kSensorCount; ++sensor) {
        const auto slot = static_cast<std::size_t>(sensor);
        readings[slot] = TemperatureAt(profiles[slot], sensor, sequence, seed);
    }
    return readings;
}

SensorProfiles DefaultProfiles(std::uint64_t seed) {
    // Centres and swings chosen so that the curves stay apart and inside -10..40 'C, with
    // periods different enough that no two lines move in step.
    static constexpr std::array<SineProfile, kSensorCount> kCurves{{
        {21.0, 3.0, 120.0, 0.0},
        {31.0, 7.0, 200.0, 0.0},
        {0.0, 8.0, 150.0, 0.0},
        {11.0, 4.0, 90.0, 0.0},
        {35.0, 4.0, 240.0, 0.0},
        {15.0, 6.0, 300.0, 0.0},
        {26.0, 5.0, 60.0, 0.0},
        {5.0, 12.0, 400.0, 0.0},
    }};
    constexpr std::uint64_t kPhaseStream = 0x50484153ull;  // kept apart from the noise streams
    SensorProfiles profiles;
    for (std::size_t sensor = 0; sensor < kCurves.size(); ++sensor) {
        SineProfile curve = kCurves[sensor];
        // The phase is a whole number of records below the period: a hash of 0.37 with period 120
        // gives 44.4, floored to 44.
        curve.phaseRecords = std::floor(UnitHash(seed, kPhaseStream, sensor) * curve.periodRecords);
        profiles[sensor] = curve;
    }
    return profiles;
}

ProfileParseResult ParseProfiles(std::string_view list, const SensorProfiles& defaults) {
    const std::vector<std::string_view> items = Split(list, kItemSeparator);
    // Empty parts count too, so eight items followed by a trailing comma make nine and are
    // refused.
    if (items.size() > static_cast<std::size_t>(kSensorCount)) {
        return {std::nullopt, "more than " + std::to_string(kSensorCount) + " profiles"};
    }
    SensorProfiles profiles = defaults;
    bool anyGiven = false;
    for (std::size_t sensor = 0; sensor < items.size(); ++sensor) {
        // The position still counts: ",ramp:20:0.5" leaves T1 alone and sets T2.
        if (items[sensor].empty()) continue;
        const std::optional<TemperatureProfile> profile = ParseItem(items[sensor]);
        if (!profile) {
            return {std::nullopt, "cannot read profile '" + std::string(items[sensor]) +
                                      "' of sensor T" + std::to_string(sensor + 1)};
        }
        profiles[sensor] = *profile;
        anyGiven = true;
    }
    // Reached with an empty list or one of bare commas, which would otherwise pass as a silent
    // copy of the defaults.
    if (!anyGiven) return {std::nullopt, "the profile list names no profile"};
    return {profiles, {}};
}

}  // namespace zek::emu

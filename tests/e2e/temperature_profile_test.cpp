// The temperature curves of the emulated sensors: what a profile list means, what it
// refuses, and that the default curves look like eight distinct, plausible sensors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "emulator/temperature_profile.h"

namespace zek::test {
namespace {

using emu::DefaultProfiles;
using emu::ParseProfiles;
using emu::SensorProfiles;
using emu::TemperatureAt;

// The curves here are evaluated with this one seed; the tests that check whether the seed matters
// compare it with kSeed + 1.
constexpr std::uint64_t kSeed = 11;
constexpr double kTolerance = 1e-9;

// Sequence numbers count records from 1, so a curve's first value belongs to sequence 1, not 0.
// The name becomes part of the test's name, where googletest accepts only letters, digits and
// underscores.
struct ValueCase {
    const char* name;
    const char* list;
    int sensor;  // 0..7
    std::uint64_t sequence;
    double expected;
};

class ProfileValue : public ::testing::TestWithParam<ValueCase> {};

// Parses the list over the defaults, then evaluates the one sensor that the case is about. The
// sensor goes in twice, as the index of its profile and as an argument of TemperatureAt, and the
// two must agree. The ASSERT prints the parser's reason and stops before an empty optional is
// dereferenced.
TEST_P(ProfileValue, IsWhatTheListSays) {
    const ValueCase& c = GetParam();
    const emu::ProfileParseResult parsed = ParseProfiles(c.list, DefaultProfiles(kSeed));
    ASSERT_TRUE(parsed.profiles.has_value()) << parsed.error;
    EXPECT_NEAR(TemperatureAt((*parsed.profiles)[static_cast<std::size_t>(c.sensor)], c.sensor,
                              c.sequence, kSeed),
                c.expected, kTolerance);
}

// The records elapsed are sequence - 1: the ramp at sequence 3 is -5 + 2 * 0.5 = -4. The sine
// takes centre, amplitude, period and an optional phase, the last two in records: at sequence 16,
// 15 of 60 records have passed, a quarter period, so 20 + 5 = 25. A phase of 15 moves that peak to
// sequence 1. The seven commas in the last list put const:8 at sensor 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileValue,
    ::testing::Values(ValueCase{"Constant", "const:21.5", 0, 40, 21.5},
                      ValueCase{"ConstantWithPlusSign", "const:+3", 0, 1, 3.0},
                      ValueCase{"RampStartsAtFirstRecord", "ramp:-5:0.5", 0, 1, -5.0},
                      ValueCase{"RampSteps", "ramp:-5:0.5", 0, 3, -4.0},
                      ValueCase{"SineStartsAtCentre", "sine:20:5:60", 0, 1, 20.0},
                      ValueCase{"SinePeaksAQuarterPeriodOn", "sine:20:5:60", 0, 16, 25.0},
                      ValueCase{"SineWithPhase", "sine:20:5:60:15", 0, 1, 25.0},
                      ValueCase{"SecondItemIsSecondSensor", "const:1,const:2", 1, 1, 2.0},
                      ValueCase{"EmptyItemsSkipSensors", "const:1,,,,,,,const:8", 7, 9, 8.0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ProfileList, SensorsItDoesNotNameKeepTheirDefaults) {
    const SensorProfiles defaults = DefaultProfiles(kSeed);
    const emu::ProfileParseResult parsed = ParseProfiles(",const:3", defaults);
    ASSERT_TRUE(parsed.profiles.has_value()) << parsed.error;
    // Sensor 0 has an empty item in the list; 2 and 7 lie past the list's end.
    for (int sensor : {0, 2, 7}) {
        const auto slot = static_cast<std::size_t>(sensor);
        for (std::uint64_t sequence : {1u, 50u, 333u}) {
            // Compared without a tolerance: a kept default goes through the same calculation as
            // the original.
            EXPECT_EQ(TemperatureAt((*parsed.profiles)[slot], sensor, sequence, kSeed),
                      TemperatureAt(defaults[slot], sensor, sequence, kSeed));
        }
    }
}

class MalformedProfileList : public ::testing::TestWithParam<const char*> {};

// A refusal shows in two ways that must go together: no profiles, and an error text to print.
TEST_P(MalformedProfileList, IsRefusedWithAReason) {
    const emu::ProfileParseResult parsed = ParseProfiles(GetParam(), DefaultProfiles(kSeed));
    EXPECT_FALSE(parsed.profiles.has_value());
    EXPECT_FALSE(parsed.error.empty());
}

// A list without a single item is refused, although an empty item beside a filled one is allowed.
// The rest cover a missing, zero or negative period, missing, surplus or unreadable numbers, text
// after a number, NaN, a value too large for a double, an unknown or upper-case kind, and a ninth
// item.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedProfileList,
                         ::testing::Values("", ",,", "sine:20:5", "sine:20:5:0", "sine:20:5:-60",
                                           "ramp:1", "const:abc", "const:", "const:1:2", "const:1x",
                                           "const:nan", "const:1e999", "wave:1", "CONST:1",
                                           "const:1,const:2,const:3,"
                                           "const:4,const:5,const:6,const:7,const:8,const:9"));

TEST(NoiseProfile, StaysWithinItsBandAndDependsOnlyOnSeedSensorAndRecord) {
    const emu::TemperatureProfile noise = emu::NoiseProfile{22.0, 1.0};
    // Both start outside the band, on the far side, so the first value replaces them.
    double lowest = 100.0;
    double highest = -100.0;
    bool seedMatters = false;
    for (std::uint64_t sequence = 1; sequence <= 2000; ++sequence) {
        const double value = TemperatureAt(noise, 3, sequence, kSeed);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        // Asking twice for the same record must give the identical double, so noise from a
        // generator that advances with each call would fail here.
        EXPECT_EQ(value, TemperatureAt(noise, 3, sequence, kSeed));
        seedMatters = seedMatters || value != TemperatureAt(noise, 3, sequence, kSeed + 1);
    }
    // The band is the centre 22.0 plus or minus 1.0, ends included.
    EXPECT_GE(lowest, 21.0);
    EXPECT_LE(highest, 23.0);
    // Spread over the band, not stuck near one value.
    EXPECT_LT(lowest, 21.2);
    EXPECT_GT(highest, 22.8);
    EXPECT_TRUE(seedMatters);
}

TEST(DefaultProfiles, GiveEightSmoothDistinctCurvesWithinThePlausibleRange) {
    constexpr std::uint64_t kRecords = 1000;
    constexpr double kLowest = -10.0;
    constexpr double kHighest = 40.0;
    constexpr double kLargestStep = 1.0;        // 'C from one record to the next
    constexpr double kLeastMeanDistance = 2.0;  // 'C between any two curves, on average
    const SensorProfiles profiles = DefaultProfiles(kSeed);

    // The whole series is kept, because the checks below need the previous record and the other
    // sensors of the same record.
    std::vector<emu::SensorReadings> series;
    for (std::uint64_t sequence = 1; sequence <= kRecords; ++sequence) {
        series.push_back(emu::ReadingsAt(profiles, sequence, kSeed));
    }
    for (std::size_t s = 0; s < emu::kSensorCount; ++s) {
        for (std::size_t r = 0; r < series.size(); ++r) {
            ASSERT_TRUE(series[r][s].has_value());
            EXPECT_GE(*series[r][s], kLowest);
            EXPECT_LE(*series[r][s], kHighest);
            if (r > 0) {
                EXPECT_LT(std::fabs(*series[r][s] - *series[r - 1][s]), kLargestStep);
            }
        }
        // Starting at s + 1 takes each pair once and no curve with itself. The distance is a mean,
        // so curves may cross: over 1000 records the differences must add up to more than 2000.
        for (std::size_t other = s + 1; other < emu::kSensorCount; ++other) {
            double distance = 0.0;
            for (const emu::SensorReadings& readings : series)
                distance += std::fabs(*readings[s] - *readings[other]);
            EXPECT_GT(distance / kRecords, kLeastMeanDistance)
                << "T" << s + 1 << " and T" << other + 1;
        }
    }
}

TEST(DefaultProfiles, AreFixedForASeedAndShiftWithAnother) {
    bool seedMatters = false;
    for (std::uint64_t sequence = 1; sequence <= 100; ++sequence) {
        // The profiles are built anew for each call, so this covers DefaultProfiles as well as
        // ReadingsAt.
        const emu::SensorReadings first = emu::ReadingsAt(DefaultProfiles(kSeed), sequence, kSeed);
        EXPECT_EQ(first, emu::ReadingsAt(DefaultProfiles(kSeed), sequence, kSeed));
        seedMatters = seedMatters ||
                      first != emu::ReadingsAt(DefaultProfiles(kSeed + 1), sequence, kSeed + 1);
    }
    EXPECT_TRUE(seedMatters);
}

}  // namespace
}  // namespace zek::test

/*
 * Checks which limits are accepted and how a value is judged against them. A table of limits goes
 * through the validation and the resulting list of problems is compared in full, order included.
 * The other tests cover which side of the range a value is on, and at which field and in what
 * words a problem is told.
 */
#include "alarm/sensor_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "measure/case_name.h"

namespace zek::alarm::test {
namespace {

using Problems = std::vector<LimitsProblem>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct LimitsCase {
    const char* name;
    SensorLimits limits;
    Problems problems;
};

// The values are low, high, hysteresis and delay. With 2.0 and 8.0 the range is 6, so a hysteresis
// of 5.9 passes and 6.0 does not; with one limit there is no range and even 100 passes. Equal
// limits give their own problem alone, though a hysteresis of 0 is not below a range of 0 either.
// Infinity counts as not a number.
const LimitsCase kCases[] = {
    {"NoLimitsAtAll", {}, {}},
    {"OnlyHighAnyHysteresis", {std::nullopt, 8.0, 100.0, 0}, {}},
    {"BothWithTheDefaults", {2.0, 8.0}, {}},
    {"HysteresisJustBelowTheRange", {2.0, 8.0, 5.9, 30}, {}},
    {"ZeroHysteresis", {2.0, 8.0, 0.0, 0}, {}},
    {"LowEqualsHigh", {8.0, 8.0, 0.0, 0}, {LimitsProblem::LowNotBelowHigh}},
    {"LowAboveHigh", {9.0, 8.0}, {LimitsProblem::LowNotBelowHigh}},
    {"NegativeHysteresis", {2.0, 8.0, -0.1, 0}, {LimitsProblem::HysteresisNegative}},
    {"HysteresisEqualsTheRange", {2.0, 8.0, 6.0, 0}, {LimitsProblem::HysteresisNotBelowRange}},
    {"NegativeDelay", {2.0, 8.0, 0.5, -1}, {LimitsProblem::DelayNegative}},
    {"NotNumbers",
     {kNaN, kInfinity, kNaN, kNaN},
     {LimitsProblem::LowNotANumber, LimitsProblem::HighNotANumber,
      LimitsProblem::HysteresisNotANumber, LimitsProblem::DelayNotANumber}},
    {"EveryFieldWrongAtOnce",
     {9.0, 8.0, -1.0, -1},
     {LimitsProblem::LowNotBelowHigh, LimitsProblem::HysteresisNegative,
      LimitsProblem::DelayNegative}},
};

class SensorLimitsTest : public testing::TestWithParam<LimitsCase> {};

TEST_P(SensorLimitsTest, FindsWhatIsWrong) {
    EXPECT_EQ(FindLimitsProblems(GetParam().limits), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(Limits, SensorLimitsTest, testing::ValuesIn(kCases),
                         measure::test::CaseName());

// The limits themselves still belong to the range, so 8.0 and 2.0 give nothing, and without limits
// even -1000 does not.
TEST(SensorLimits, PastLimitIsStrictlyOutsideTheRange) {
    const SensorLimits fridge{2.0, 8.0};
    EXPECT_EQ(PastLimit(fridge, 8.1), AlarmKind::Over);
    EXPECT_EQ(PastLimit(fridge, 8.0), std::nullopt);
    EXPECT_EQ(PastLimit(fridge, 2.0), std::nullopt);
    EXPECT_EQ(PastLimit(fridge, 1.9), AlarmKind::Under);
    EXPECT_EQ(PastLimit(SensorLimits{}, -1000.0), std::nullopt);
}

TEST(SensorLimitsProblem, IsToldNextToItsField) {
    // A problem between the two limits is told at one field only, the high one.
    EXPECT_EQ(FieldOf(LimitsProblem::LowNotBelowHigh), LimitsField::High);
    EXPECT_EQ(FieldOf(LimitsProblem::HysteresisNotBelowRange), LimitsField::Hysteresis);
    EXPECT_EQ(ProblemText(LimitsProblem::HysteresisNotBelowRange),
              "histereza musi być mniejsza niż różnica granic");
}

}  // namespace
}  // namespace zek::alarm::test

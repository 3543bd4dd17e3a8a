/*
 * Plays scripted sequences on one sensor's alarm and compares the events it gives. Each step is a
 * reading, dashes or a change of limits and goes to the matching method of SensorAlarm, which
 * appends its events to a list handed in; Describe turns each into a line tagged with the step's
 * index. The alarm keeps its state from step to step, so the order of steps is part of every case.
 */
#include "alarm/sensor_alarm.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "alarm_test_support.h"
#include "measure/case_name.h"

namespace zek::alarm::test {
namespace {

// One thing that happens to the sensor, `at` seconds from the start.
struct Step {
    // Only a reading passes its time on to the alarm; for dashes and limit changes it just places
    // the step in the script.
    double at = 0;
    std::optional<double> value;         // none: the sensor sent dashes
    std::optional<SensorLimits> limits;  // set: the limits change instead of a reading
};

// Each helper makes one kind of step: the test looks at `limits` first, then at `value`, and takes
// a step with neither as dashes.
Step Read(double at, double value) { return {at, value, std::nullopt}; }
Step Dashes(double at) { return {at, std::nullopt, std::nullopt}; }
Step Change(double at, SensorLimits limits) { return {at, std::nullopt, limits}; }

// With no delay, the default here, the first reading past a limit starts the alarm.
SensorLimits Limits(std::optional<double> low, std::optional<double> high,
                    double hysteresis = kDefaultHysteresis, double delaySeconds = 0) {
    return {low, high, hysteresis, delaySeconds};
}

struct SequenceCase {
    std::string name;
    SensorLimits limits;
    std::vector<Step> steps;
    // Each event as "#<step> " and Describe's line.
    std::vector<std::string> events;
};

// Lets GoogleTest print a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const SequenceCase& tested) {
    return out << tested.name;
}

// Readings once a second from `from` on, `count` of them, cycling through `values`.
std::vector<Step> Every(double from, int count, std::vector<double> values) {
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back(Read(from + i, values[static_cast<std::size_t>(i) % values.size()]));
    }
    return steps;
}

const SensorLimits kFridge = Limits(2.0, 8.0);

// An alarm starts strictly past its limit and ends once the value is back by the hysteresis: with
// a high limit of 8.0 and the default, 7.6 keeps it on and 7.5 ends it. A delay counts from the
// first reading of an unbroken run past the limit, so with 5 seconds, readings from 0 on give the
// event at 5, while 1 to 5.9 is only 4.9 seconds and gives none. Dashes break the run: after those
// at 4 it restarts at 5 and fires at 10.
std::vector<SequenceCase> Cases() {
    // A limit change is judged against the last value: with a new high limit of 10.0 the alarm at
    // 9.0 ends at once, with 8.5 it stays on until 8.0. A change that puts the value past the
    // limit starts nothing before the next reading, and even equal limits restart a delay: changed
    // at 2, the run counts from 3 and fires at 8. No data is a second alarm beside Over, started
    // once however many dashes follow, and ended by a number or by removing all limits.
    return {
        {"CleanCrossingUpAndBack",
         Limits(std::nullopt, 8.0),
         {Read(0, 7.0), Read(1, 7.9), Read(2, 8.0), Read(3, 8.1), Read(4, 8.5), Read(5, 7.6),
          Read(6, 7.5), Read(7, 7.0)},
         {"#3 powyżej 8.1 /8.0", "#6 koniec alarmu (powyżej) 7.5 /8.0"}},
        {"CleanCrossingDownAndBack",
         Limits(2.0, std::nullopt),
         {Read(0, 3.0), Read(1, 2.0), Read(2, 1.9), Read(3, 2.4), Read(4, 2.5)},
         {"#2 poniżej 1.9 /2.0", "#4 koniec alarmu (poniżej) 2.5 /2.0"}},
        {"HoveringAtTheLimitFor1000RecordsGivesOneAlarm",
         kFridge,
         Every(0, 1000, {8.1, 7.9, 8.0, 8.2, 7.6}),
         {"#0 powyżej 8.1 /8.0"}},
        {"HoveringWithADelayNeverStaysAboveLongEnough",
         Limits(2.0, 8.0, 0.5, 3),
         Every(0, 1000, {8.1, 8.1, 7.9}),
         {}},
        {"SpikeShorterThanTheDelayGivesNone",
         Limits(2.0, 8.0, 0.5, 5),
         {Read(0, 5.0), Read(1, 9.0), Read(2, 9.5), Read(3, 9.0), Read(5.9, 9.0), Read(6, 5.0),
          Read(7, 1.0), Read(11, 1.0), Read(12, 5.0)},
         {}},
        {"ValuePastTheLimitForTheDelayGivesOneAlarm",
         Limits(2.0, 8.0, 0.5, 5),
         Every(0, 10, {9.0}),
         {"#5 powyżej 9.0 /8.0"}},
        {"BothLimitsOnOneSensor",
         kFridge,
         {Read(0, 5.0), Read(1, 9.0), Read(2, 1.0), Read(3, 5.0), Read(4, 1.5), Read(5, 9.0)},
         {"#1 powyżej 9.0 /8.0", "#2 koniec alarmu (powyżej) 1.0 /8.0", "#2 poniżej 1.0 /2.0",
          "#3 koniec alarmu (poniżej) 5.0 /2.0", "#4 poniżej 1.5 /2.0",
          "#5 koniec alarmu (poniżej) 9.0 /2.0", "#5 powyżej 9.0 /8.0"}},
        {"DashesAreNoDataOnceUntilANumber",
         kFridge,
         {Read(0, 5.0), Dashes(1), Dashes(2), Dashes(3), Read(4, 5.0)},
         {"#1 brak danych", "#4 koniec alarmu (brak danych) 5.0"}},
        {"OverAlarmStaysOnThroughNoDataUntilANumberEndsIt",
         kFridge,
         {Read(0, 9.0), Dashes(1), Read(2, 7.8), Dashes(3), Read(4, 7.5)},
         {"#0 powyżej 9.0 /8.0", "#1 brak danych", "#2 koniec alarmu (brak danych) 7.8",
          "#3 brak danych", "#4 koniec alarmu (brak danych) 7.5",
          "#4 koniec alarmu (powyżej) 7.5 /8.0"}},
        {"DashesBreakTheRunTowardsTheDelay",
         Limits(2.0, 8.0, 0.5, 5),
         {Read(0, 9.0), Read(3, 9.0), Dashes(4), Read(5, 9.0), Read(9, 9.0), Read(10, 9.0)},
         {"#2 brak danych", "#3 koniec alarmu (brak danych) 9.0", "#5 powyżej 9.0 /8.0"}},
        {"LimitWidenedPastTheValueEndsTheAlarmAtOnce",
         kFridge,
         {Read(0, 9.0), Change(1, Limits(2.0, 10.0)), Read(2, 9.0)},
         {"#0 powyżej 9.0 /8.0", "#1 koniec alarmu (powyżej) 9.0 /8.0"}},
        {"LimitRaisedBelowTheValueKeepsTheAlarmWithTheNewLimit",
         kFridge,
         {Read(0, 9.0), Change(1, Limits(2.0, 8.5)), Read(2, 8.2), Read(3, 8.0)},
         {"#0 powyżej 9.0 /8.0", "#3 koniec alarmu (powyżej) 8.0 /8.5"}},
        {"LimitRemovedEndsItsAlarm",
         kFridge,
         {Read(0, 1.0), Change(1, Limits(std::nullopt, 8.0)), Read(2, 1.0)},
         {"#0 poniżej 1.0 /2.0", "#1 koniec alarmu (poniżej) 1.0 /2.0"}},
        {"AllLimitsRemovedEndsNoData",
         kFridge,
         {Dashes(0), Change(1, Limits(std::nullopt, std::nullopt)), Dashes(2)},
         {"#0 brak danych", "#1 koniec alarmu (brak danych)"}},
        {"LimitsChangedDuringTheDelayStartTheRunAgain",
         Limits(2.0, 8.0, 0.5, 5),
         {Read(0, 9.0), Change(2, Limits(2.0, 8.0, 0.5, 5)), Read(3, 9.0), Read(7, 9.0),
          Read(8, 9.0)},
         {"#4 powyżej 9.0 /8.0"}},
        {"LimitLoweredUnderTheValueWaitsForTheNextReading",
         kFridge,
         {Read(0, 7.0), Change(1, Limits(2.0, 6.5)), Read(2, 7.0)},
         {"#2 powyżej 7.0 /6.5"}},
        // 0.3 - 0.1 and 0.1 + 0.2 are not 0.2 and 0.3 in binary; the decimals decide.
        {"EndAtADecimalThresholdAbove",
         Limits(std::nullopt, 0.3, 0.1),
         {Read(0, 0.4), Read(1, 0.2)},
         {"#0 powyżej 0.4 /0.3", "#1 koniec alarmu (powyżej) 0.2 /0.3"}},
        {"EndAtADecimalThresholdBelow",
         Limits(0.1, std::nullopt, 0.2),
         {Read(0, 0.0), Read(1, 0.3)},
         {"#0 poniżej 0.0 /0.1", "#1 koniec alarmu (poniżej) 0.3 /0.1"}},
        {"SensorWithoutLimitsIsNotWatched",
         Limits(std::nullopt, std::nullopt),
         {Read(0, 1000.0), Dashes(1), Read(2, -1000.0)},
         {}},
    };
}

class SensorAlarmSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(SensorAlarmSequence, GivesTheseEvents) {
    const SequenceCase& tested = GetParam();
    SensorAlarm alarm(0);
    std::vector<AlarmEvent> ignored;
    // Limits come first, as a sensor without any is not watched; setting them on a fresh alarm
    // must give no event.
    alarm.SetLimits(tested.limits, ignored);
    ASSERT_TRUE(ignored.empty());

    std::vector<std::string> seen;
    for (std::size_t i = 0; i < tested.steps.size(); ++i) {
        const Step& step = tested.steps[i];
        // A new list for each step, since the alarm appends, so every event gets the index of the
        // step that caused it.
        std::vector<AlarmEvent> events;
        if (step.limits) {
            ASSERT_TRUE(FindLimitsProblems(*step.limits).empty());
            alarm.SetLimits(*step.limits, events);
        } else if (step.value) {
            alarm.OnNumber(*step.value, At(step.at), events);
        } else {
            alarm.OnNoNumber(events);
        }
        for (const AlarmEvent& event : events) {
            seen.push_back("#" + std::to_string(i) + " " + Describe(event));
        }
    }
    EXPECT_EQ(seen, tested.events);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SensorAlarmSequence, testing::ValuesIn(Cases()),
                         measure::test::CaseName());

// A limit near the largest double: its alarm still ends only back below it.
TEST(SensorAlarmFarOut, EndsOnlyBelowTheLimit) {
    SensorAlarm alarm(0);
    std::vector<AlarmEvent> events;
    // Doubles near 1e303 lie much further apart than the hysteresis, so subtracting it gives 1e303
    // again and the threshold for the end equals the limit.
    alarm.SetLimits(Limits(std::nullopt, 1e303), events);
    alarm.OnNumber(2e303, At(0), events);
    alarm.OnNumber(2e303, At(1), events);
    // The second equal reading must add nothing, neither an end nor another start; ASSERT also
    // guards the indexing below.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, EventKind::Started);
    alarm.OnNumber(0.0, At(2), events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, EventKind::Ended);
}

}  // namespace
}  // namespace zek::alarm::test

/*
 * Feeds one state object a series of complete lists of active alarms and checks which sensors it
 * reports as switched on or off. A sensor counts as on while the list holds at least one alarm of
 * it, so swapping one kind for another is no change. Each step starts from the state the previous
 * one left, and after each the stored state is read back for every sensor.
 */
#include "alarm/alarm_states.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zek::alarm {
namespace {

using Changes = std::vector<std::pair<std::size_t, bool>>;

// Sensor indexes count from zero, the T names from one.
constexpr std::size_t kT1 = 0;
constexpr std::size_t kT3 = 2;

ActiveAlarm On(std::size_t sensor, AlarmKind kind) {
    ActiveAlarm alarm;
    alarm.sensor = sensor;
    alarm.alarm = kind;
    return alarm;
}

// One step after another on the same states: the alarms on after the step, and the changes
// it must tell.
TEST(SensorAlarmStates, TellsEachSensorsChangeOnceWhicheverOfItsAlarmsIsOn) {
    const struct Step {
        const char* what;
        std::vector<ActiveAlarm> active;
        Changes told;
    } steps[] = {
        {"nothing on at the start", {}, {}},
        {"no data of T3", {On(kT3, AlarmKind::NoData)}, {{kT3, true}}},
        {"no data ends as a number past the limit starts: T3 stays on",
         {On(kT3, AlarmKind::Over)},
         {}},
        {"two alarms of one sensor and one of another",
         {On(kT1, AlarmKind::Under), On(kT3, AlarmKind::Over), On(kT3, AlarmKind::NoData)},
         {{kT1, true}}},
        {"the same again tells nothing", {On(kT1, AlarmKind::Under), On(kT3, AlarmKind::Over)}, {}},
        {"all end: in sensor order", {}, {{kT1, false}, {kT3, false}}},
    };
    SensorAlarmStates states;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Changes told;
        states.Update(step.active,
                      [&](std::size_t sensor, bool on) { told.emplace_back(sensor, on); });
        // The callback appends in call order, so this also checks that T1 is told before T3 when
        // both end.
        EXPECT_EQ(told, step.told);
        // Sensors without a change are checked as well, so a state altered without being told
        // shows up here.
        for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
            bool expected = false;
            for (const ActiveAlarm& alarm : step.active) expected |= alarm.sensor == sensor;
            EXPECT_EQ(states.On(sensor), expected) << "T" << sensor + 1;
        }
    }
}

}  // namespace
}  // namespace zek::alarm

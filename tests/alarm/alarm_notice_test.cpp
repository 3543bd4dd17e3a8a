// What the user is told about alarms outside the window: the desktop notification's texts and
// when the alarm sound plays.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "alarm/alarm_sound_schedule.h"
#include "alarm/alarm_status.h"

namespace zek::alarm::test {
namespace {

using namespace std::chrono_literals;

// The number in the text is the sensor index plus one, so sensor 2 is "T3", and a sensor with an
// empty name, here 0, gives "T1" with nothing after it. A start quotes value and limit around > or
// <, an end quotes the value alone, and a start without a value leaves just the words.
TEST(AlarmNotice, TellsTheStartAndTheEndOfEachAlarmButNoAcknowledgement) {
    measure::SensorNames names;
    names[2] = "Piec";
    struct Case {
        AlarmEvent event;
        // Empty where the event must produce no notification.
        std::optional<AlarmNotice> notice;
    };
    const std::vector<Case> cases = {
        {{2, EventKind::Started, AlarmKind::Over, 9.4, 8.0, "N:12"},
         AlarmNotice{"ALARM: T3 Piec", "powyżej: 9.4 °C > 8.0"}},
        {{0, EventKind::Started, AlarmKind::Under, -18.25, -18.0, "N:3"},
         AlarmNotice{"ALARM: T1", "poniżej: -18.25 °C < -18.0"}},
        {{2, EventKind::Started, AlarmKind::NoData, std::nullopt, std::nullopt, ""},
         AlarmNotice{"ALARM: T3 Piec", "brak danych"}},
        {{2, EventKind::Ended, AlarmKind::Over, 7.5, 8.0, "N:20"},
         AlarmNotice{"Koniec alarmu: T3 Piec", "powyżej, teraz 7.5 °C"}},
        {{2, EventKind::Ended, AlarmKind::NoData, 0.0, std::nullopt, "N:21"},
         AlarmNotice{"Koniec alarmu: T3 Piec", "brak danych, teraz 0.0 °C"}},
        {{2, EventKind::Acknowledged, AlarmKind::Over, std::nullopt, 8.0, ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<AlarmNotice> notice = AlarmNoticeOf(c.event, names);
        // ASSERT leaves the test on a mismatch, so once `notice` is known to be set below,
        // `c.notice` is set too and can be dereferenced.
        ASSERT_EQ(notice.has_value(), c.notice.has_value());
        if (!notice) continue;
        EXPECT_EQ(notice->summary, c.notice->summary);
        EXPECT_EQ(notice->body, c.notice->body);
    }
}

// The first sound is at 1000 ms, so the next are due at 11000 and 21000, and 10999 is still
// silent. The step at 22000 with nothing waiting clears that rhythm, which is why 23000 sounds
// just two seconds after the last one.
TEST(AlarmSoundSchedule, SoundsAtOnceThenEveryTenSecondsUntilAcknowledged) {
    struct Step {
        std::chrono::milliseconds at;
        bool waiting;
        bool sounds;
    };
    const std::vector<Step> steps = {
        {0ms, false, false},     {1000ms, true, true},    {2000ms, true, false},
        {10999ms, true, false},  {11000ms, true, true},   {20000ms, true, false},
        {21000ms, true, true},   {22000ms, false, false},  // acknowledged
        {23000ms, true, true},   // a new alarm is news at once
        {24000ms, true, false},
    };
    // One schedule serves all steps, since its answer depends on the calls before it.
    AlarmSoundSchedule schedule;
    const AlarmTime start{};
    for (const Step& step : steps) {
        EXPECT_EQ(schedule.SoundNow(step.waiting, start + step.at), step.sounds)
            << "at " << step.at.count() << " ms";
    }
}

}  // namespace
}  // namespace zek::alarm::test

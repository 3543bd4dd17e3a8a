/*
 * Checks when AlarmMonitor starts, keeps, acknowledges and ends alarms for values beyond a limit,
 * for missing values and for silence on the link. Each test feeds hand-built records and moments
 * to one monitor, whose limits and link the fixture sets up first, and compares the events as
 * lines of text. Time is passed in as a number, so ten seconds of silence need no waiting. State
 * carries over from step to step within a test, so the order of the calls matters.
 */
#include "alarm/alarm_monitor.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "alarm/alarm_status.h"
#include "alarm_test_support.h"
#include "measure/packed_row.h"

namespace zek::alarm::test {
namespace {

using Lines = std::vector<std::string>;

// A record as the parser stores it: every sensor at 5.0 °C but those given, each as the
// text after its label ("+ 0.0'C", "-----'C").
measure::PackedRow Record(unsigned number,
                          std::initializer_list<std::pair<std::size_t, std::string>> sensors = {}) {
    std::array<std::string, measure::kColumns> cells;
    char text[16];
    // Number 7 becomes "N:00007". Even a ten-digit number fits: two characters, ten digits and the
    // closing zero take 13 of the 16 bytes.
    std::snprintf(text, sizeof text, "N:%05u", number);
    cells[0] = text;
    cells[1] = "Time:00:00:01";
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        cells[measure::kFirstSensorColumn + sensor] =
            std::string(measure::recordLabels[measure::kFirstSensorColumn + sensor]) + "+ 5.0'C";
    }
    // Runs after the defaults so that the given values replace them. A sensor left out of a later
    // record is therefore back at 5.0, which lies within the fixture's limits.
    for (const auto& [sensor, value] : sensors) {
        cells[measure::kFirstSensorColumn + sensor] =
            std::string(measure::recordLabels[measure::kFirstSensorColumn + sensor]) + value;
    }
    measure::RowUpdate update;
    for (std::size_t column = 0; column < measure::kColumns; ++column)
        update[column] = cells[column];
    measure::PackedRow row;
    row.Update(update);
    return row;
}

// Sensor indexes count from zero, so T3 is index 2.
constexpr std::size_t kT3 = 2;
constexpr std::size_t kT4 = 3;
constexpr std::size_t kT5 = 4;

// T3 watched up to 8.0 °C, T5 from -18.0 °C, the rest not at all; the link is up.
class AlarmMonitorTest : public testing::Test {
protected:
    // Limits are given as low, then high. The link comes up at 0, and silence is counted from
    // there until the first record.
    void SetUp() override {
        ASSERT_TRUE(monitor.SetLimits(kT3, {std::nullopt, 8.0}).Taken());
        ASSERT_TRUE(monitor.SetLimits(kT5, {-18.0, std::nullopt}).Taken());
        monitor.OnLinkUp(At(0));
    }

    Lines Feed(const measure::PackedRow& record, double at) {
        return Describe(monitor.OnRecord(record, At(at)), true);
    }
    Lines Time(double at) { return Describe(monitor.OnTime(At(at)), true); }
    // Only T3 has a name, so one status line shows both forms: "T3 Piec" and a bare "T5".
    std::string Status() const {
        measure::SensorNames names;
        names[kT3] = "Piec";
        return AlarmStatusText(monitor.ActiveAlarms(), names);
    }

    AlarmMonitor monitor;
};

TEST_F(AlarmMonitorTest, ReadsOnlyTheWatchedSensorsOfARecord) {
    // T4 has no data and the first sensor reads 99.9, yet neither has limits, so neither raises an
    // alarm.
    EXPECT_EQ(Feed(Record(1, {{kT4, "-----'C"}, {0, "+ 99.9'C"}}), 1), Lines{});
    EXPECT_EQ(Feed(Record(2, {{kT3, "+ 9.4'C"}, {kT5, "- 18.5'C"}}), 2),
              (Lines{"T3 powyżej 9.4 /8.0", "T5 poniżej -18.5 /-18.0"}));
    EXPECT_EQ(Status(), "ALARM: T3 Piec 9.4 °C > 8.0; T5 -18.5 °C < -18.0");
}

TEST_F(AlarmMonitorTest, ZeroDegreesIsANumberNotNoData) {
    ASSERT_TRUE(monitor.SetLimits(kT4, {-5.0, 5.0}).Taken());
    // Zero lies within -5.0 to 5.0, so each spelling must give no event; read as missing, it would
    // give "brak danych".
    for (const char* zero : {"+ 0.0'C", "- 0.0'C", "0.0'C", "+0'C"}) {
        EXPECT_EQ(Feed(Record(1, {{kT4, zero}}), 1), Lines{}) << zero;
    }
    EXPECT_EQ(Feed(Record(2, {{kT4, "- 5.5'C"}}), 2), Lines{"T4 poniżej -5.5 /-5.0"});
    EXPECT_EQ(Feed(Record(3, {{kT4, "+ 0.0'C"}}), 3),
              Lines{"T4 koniec alarmu (poniżej) 0.0 /-5.0"});
}

TEST_F(AlarmMonitorTest, DashesOrACellThatIsNoTemperatureAreNoData) {
    std::vector<AlarmEvent> events = monitor.OnRecord(Record(7, {{kT3, "-----'C"}}), At(1));
    ASSERT_EQ(Describe(events, true), Lines{"T3 brak danych"});
    EXPECT_EQ(events[0].recordNumberCell, "N:00007");
    EXPECT_EQ(Status(), "ALARM: T3 Piec brak danych");

    // T3 is not given here, so its 5.0 ends the alarm of record 7, while the letter inside T5's
    // number makes that cell count as no data. One record thus ends one alarm and starts another.
    events = monitor.OnRecord(Record(8, {{kT5, "+ 2x.0'C"}}), At(2));
    EXPECT_EQ(Describe(events, true),
              (Lines{"T3 koniec alarmu (brak danych) 5.0", "T5 brak danych"}));
    EXPECT_EQ(events[0].recordNumberCell, "N:00008");
}

TEST_F(AlarmMonitorTest, SilenceWhileTheLinkIsUpIsNoDataOfEveryWatchedSensor) {
    EXPECT_EQ(Feed(Record(1), 5), Lines{});
    // The last record came at 5: 14.9 is 9.9 s of silence and still quiet, 15 is the full 10 s.
    EXPECT_EQ(Time(14.9), Lines{});
    const std::vector<AlarmEvent> events = monitor.OnTime(At(15));
    EXPECT_EQ(Describe(events, true), (Lines{"T3 brak danych", "T5 brak danych"}));
    // Silence has no record behind it, so the number cell stays empty.
    for (const AlarmEvent& event : events) EXPECT_EQ(event.recordNumberCell, "");
    // Silence that goes on is not reported again.
    EXPECT_EQ(Time(30), Lines{});

    // A sensor watched from now on is as silent as the rest.
    ASSERT_TRUE(monitor.SetLimits(kT4, {0.0, std::nullopt}).Taken());
    // T3 and T5 already have their alarms, so only T4 is new.
    EXPECT_EQ(Time(31), Lines{"T4 brak danych"});

    EXPECT_EQ(Feed(Record(2), 32),
              (Lines{"T3 koniec alarmu (brak danych) 5.0", "T4 koniec alarmu (brak danych) 5.0",
                     "T5 koniec alarmu (brak danych) 5.0"}));
    // The record at 32 restarted the count, and 9.9 s have passed since.
    EXPECT_EQ(Time(41.9), Lines{});
}

TEST_F(AlarmMonitorTest, SilenceCountsFromTheLinkComingUpAndNotWhileItIsDown) {
    EXPECT_EQ(Time(9.9), Lines{});
    monitor.OnLinkDown();
    EXPECT_EQ(Time(100), Lines{});
    monitor.OnLinkUp(At(200));
    // The count starts afresh at 200; counted from the first link-up, the silence would be
    // reported here already.
    EXPECT_EQ(Time(209.9), Lines{});
    EXPECT_EQ(Time(210), (Lines{"T3 brak danych", "T5 brak danych"}));
}

TEST_F(AlarmMonitorTest, StopClearsTheAlarmsWithoutEvents) {
    Feed(Record(1, {{kT3, "+ 9.4'C"}, {kT5, "-----'C"}}), 1);
    ASSERT_TRUE(monitor.NeedsAcknowledgement());

    monitor.Stop();
    EXPECT_TRUE(monitor.ActiveAlarms().empty());
    EXPECT_FALSE(monitor.NeedsAcknowledgement());
    EXPECT_EQ(Status(), "");
    // After Stop even 99 s without a record are no silence to report.
    EXPECT_EQ(Time(100), Lines{});
    EXPECT_EQ(monitor.Acknowledge().size(), 0u);

    // The limits stay: the next measurements are watched as before, from scratch.
    monitor.OnLinkUp(At(200));
    // A start event comes again only because Stop forgot the earlier T3 alarm.
    EXPECT_EQ(Feed(Record(1, {{kT3, "+ 9.4'C"}}), 201), Lines{"T3 powyżej 9.4 /8.0"});
}

TEST_F(AlarmMonitorTest, AcknowledgementTellsEachAlarmOnAndQuietsTheSound) {
    Feed(Record(1, {{kT3, "+ 9.4'C"}}), 1);
    // Missing data does not end T3's alarm for 9.4, so T3 now has two alarms at once and three are
    // on in all.
    Feed(Record(2, {{kT3, "-----'C"}, {kT5, "- 20.0'C"}}), 2);
    ASSERT_TRUE(monitor.NeedsAcknowledgement());

    const std::vector<AlarmEvent> events = monitor.Acknowledge();
    EXPECT_EQ(Describe(events, true),
              (Lines{"T3 potwierdzony (powyżej) /8.0", "T3 potwierdzony (brak danych)",
                     "T5 potwierdzony (poniżej) /-18.0"}));
    for (const AlarmEvent& event : events) {
        EXPECT_FALSE(event.value);
        EXPECT_EQ(event.recordNumberCell, "");
    }
    EXPECT_FALSE(monitor.NeedsAcknowledgement());
    // Acknowledged alarms stay on, and in the status line, until they end.
    EXPECT_EQ(monitor.ActiveAlarms().size(), 3u);

    // A new alarm wants the user again; an acknowledged one that ended is gone.
    Feed(Record(3, {{kT3, "+ 7.0'C"}, {kT5, "- 20.0'C"}}), 3);
    // 7.0 ends both T3 alarms. T5 is repeated at -20.0 because the default 5.0 would end its
    // alarm; it stays acknowledged.
    EXPECT_FALSE(monitor.NeedsAcknowledgement());
    Feed(Record(4, {{kT3, "+ 8.5'C"}, {kT5, "- 20.0'C"}}), 4);
    EXPECT_TRUE(monitor.NeedsAcknowledgement());
    // T5 is told again although it was acknowledged before: the call reports every alarm still on,
    // not just the new ones.
    EXPECT_EQ(Describe(monitor.Acknowledge(), true),
              (Lines{"T3 potwierdzony (powyżej) /8.0", "T5 potwierdzony (poniżej) /-18.0"}));
}

TEST_F(AlarmMonitorTest, LimitsWithAProblemAreNotTaken) {
    Feed(Record(1, {{kT3, "+ 9.4'C"}}), 1);
    // Equal limits are refused too: low must lie strictly below high. The refusal leaves the
    // running alarm alone.
    const LimitsChange change = monitor.SetLimits(kT3, {8.0, 8.0});
    EXPECT_FALSE(change.Taken());
    EXPECT_EQ(change.problems, std::vector<LimitsProblem>{LimitsProblem::LowNotBelowHigh});
    EXPECT_TRUE(change.events.empty());
    EXPECT_EQ(monitor.Limits(kT3).high, 8.0);
    EXPECT_EQ(monitor.ActiveAlarms().size(), 1u);
}

TEST_F(AlarmMonitorTest, LimitsChangeEndsAnAlarmItNoLongerCovers) {
    Feed(Record(1, {{kT3, "+ 9.4'C"}}), 1);
    // The last reading, 9.4, is judged against the new 10.0 at once, without waiting for a record.
    // The end event still names the 8.0 that the alarm was raised under.
    const LimitsChange change = monitor.SetLimits(kT3, {std::nullopt, 10.0});
    ASSERT_TRUE(change.Taken());
    EXPECT_EQ(Describe(change.events, true), Lines{"T3 koniec alarmu (powyżej) 9.4 /8.0"});
    EXPECT_EQ(Status(), "");
}

}  // namespace
}  // namespace zek::alarm::test

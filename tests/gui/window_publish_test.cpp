// The window publishing to a real Mosquitto broker on 127.0.0.1 when its settings file names
// one: discovery, availability, the live records' states and the alarm states, "offline" at
// the close; a broker URL it cannot use is told once and measuring goes on.

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <wx/stattext.h>

#include "fake_thermometer.h"
#include "gui_test_support.h"
#include "measure/measurement_file.h"
#include "message_boxes.h"
#include "open_frame.h"
#include "program/modal_dialog_watch.h"
#include "program/obsluga_uart.h"
#include "program/program_state.h"
#include "publish/json_reader.h"  // tests/publish
#include "publish/mqtt_topics.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_subscriber.h"
#include "support/scoped_ports.h"

namespace {

using zek::program::state;
using zek::publish::AlarmDiscoveryTopic;
using zek::publish::AlarmTopic;
using zek::publish::AvailabilityTopic;
using zek::publish::SensorDiscoveryTopic;
using zek::publish::StateTopic;
using zek::test::FakeThermometer;
using zek::test::MqttSubscriber;
using zek::test::PumpUntil;
using zek::test::ScopedPorts;

// Reduced from the settings' "Okno 1".
constexpr const char* kNode = "okno_1";
constexpr int kSensors = 8;

// The settings file's text for a broker at `url`. The fake's T1 is 21.0 + n / 10 for record
// n: past the high limit from record 4 on. T3 has a low limit it never goes under.
std::string SettingsText(const std::string& url, const std::string& caFile) {
    return "[sensor1]\nname=Piec\nhigh=21.35\n"
           "[sensor3]\nlow=-30\n"
           "[mqtt]\nurl=" +
           url + "\nnode=Okno 1\ncafile=" + caFile + "\n";
}

// The window opens on a settings file naming `url`; the test's broker and a subscriber to
// all it gets are up before the window.
class WindowPublishing : public zek::test::MainWindowTest<zek::test::OpenFrame> {
protected:
    void BeforeWindow() override {
        ASSERT_TRUE(broker_.ready());
        ASSERT_TRUE(subscriber_.subscribed());
        std::ofstream(std::getenv("ZEK6418_CONFIG")) << SettingsText(Url(), CaFile());
    }
    void TearDown() override {
        // Whatever a test left running: the broker must not get another window's messages.
        state().publisher.Stop(zek::program::kPublisherCloseBound);
        state().alarms.ApplyLimits({});
        state().alarms.Stop();
        state().sensorNames = {};
        MainWindowTest::TearDown();
    }

    virtual std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(broker_.port()); }
    virtual std::string CaFile() const { return ""; }

    // Pumps the window's events until the last message on `topic` is `payload`.
    bool PumpUntilPayload(const std::string& topic, const std::string& payload) {
        return PumpUntil([&] {
            const auto last = subscriber_.Last(topic);
            return last && last->payload == payload;
        });
    }

    std::string PublishStatus() const {
        return frame->m_publishStatusText->GetLabelText().utf8_string();
    }

    zek::test::MosquittoBroker broker_;
    MqttSubscriber subscriber_{broker_.port()};
};

TEST_F(WindowPublishing, DiscoveryAndOnlineComeWithTheSensorsNamesAndTheLimitsEntities) {
    ASSERT_TRUE(PumpUntilPayload(AvailabilityTopic(kNode), "online"));
    std::vector<std::string> discovery;
    for (int sensor = 1; sensor <= kSensors; ++sensor) {
        discovery.push_back(SensorDiscoveryTopic(kNode, sensor));
    }
    discovery.push_back(AlarmDiscoveryTopic(kNode, 1));
    discovery.push_back(AlarmDiscoveryTopic(kNode, 3));
    ASSERT_TRUE(PumpUntil([&] {
        for (const std::string& topic : discovery) {
            if (!subscriber_.Last(topic)) return false;
        }
        return true;
    }));
    const struct {
        int sensor;
        const char* name;
    } kNames[] = {{1, "Piec"}, {2, "T2"}, {8, "T8"}};
    for (const auto& expected : kNames) {
        SCOPED_TRACE(expected.sensor);
        const auto config = zek::publish::test::JsonReader::Read(
            subscriber_.Last(SensorDiscoveryTopic(kNode, expected.sensor))->payload);
        ASSERT_TRUE(config);
        ASSERT_TRUE(config->Field("name"));
        EXPECT_EQ(config->Field("name")->text, expected.name);
        ASSERT_TRUE(config->Field("state_topic"));
        EXPECT_EQ(config->Field("state_topic")->text, StateTopic(kNode, expected.sensor));
    }
    // The alarm states as the window starts: nothing is on yet.
    EXPECT_TRUE(PumpUntilPayload(AlarmTopic(kNode, 1), "OFF"));
    EXPECT_TRUE(PumpUntilPayload(AlarmTopic(kNode, 3), "OFF"));
    // T2 has no limits: no alarm entity, and an earlier one is cleared.
    const auto t2Alarm = subscriber_.Last(AlarmDiscoveryTopic(kNode, 2));
    EXPECT_TRUE(!t2Alarm || t2Alarm->payload.empty()) << t2Alarm->payload;
    EXPECT_TRUE(PumpUntil([&] {
        return PublishStatus().find("połączono z brokerem") != std::string::npos;
    })) << PublishStatus();
}

TEST_F(WindowPublishing, LiveRecordsAndAnAlarmReachTheBrokerAndTheCloseSaysOffline) {
    ASSERT_TRUE(PumpUntilPayload(AvailabilityTopic(kNode), "online"));
    FakeThermometer device;
    ScopedPorts ports(device.path());
    zek::test::ReceiveRecords(frame, device, 3);
    // Records 2, 3, 4: the states of the last one, T1 past its limit there.
    EXPECT_TRUE(PumpUntilPayload(StateTopic(kNode, 1), "21.4"));
    EXPECT_TRUE(PumpUntilPayload(StateTopic(kNode, 3), "-1.6"));
    EXPECT_TRUE(PumpUntilPayload(StateTopic(kNode, 8), "28.4"));
    EXPECT_TRUE(PumpUntilPayload(AlarmTopic(kNode, 1), "ON"));
    EXPECT_EQ(subscriber_.Last(AlarmTopic(kNode, 3))->payload, "OFF");
    // Every record's T1, in order.
    std::vector<std::string> t1;
    for (const auto& message : subscriber_.Messages()) {
        if (message.topic == StateTopic(kNode, 1)) t1.push_back(message.payload);
    }
    EXPECT_EQ(t1, (std::vector<std::string>{"21.2", "21.3", "21.4"}));

    frame->Close(true);
    frame = nullptr;
    ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    EXPECT_FALSE(state().publisher.Publishing());
    EXPECT_TRUE(PumpUntilPayload(AvailabilityTopic(kNode), "offline"));
}

TEST_F(WindowPublishing, ALoadedFilePublishesNoStateAndEndsTheAlarm) {
    FakeThermometer device;
    ScopedPorts ports(device.path());
    zek::test::ReceiveRecords(frame, device, 3);
    ASSERT_TRUE(PumpUntilPayload(AlarmTopic(kNode, 1), "ON"));
    ASSERT_TRUE(PumpUntilPayload(StateTopic(kNode, 1), "21.4"));
    const std::size_t before = subscriber_.Messages().size();

    zek::measure::SessionRows rows;
    rows.text = zek::measure::SerializeTable(state().table);
    ObslugaUART().LoadSessionRows(rows, std::time(nullptr));
    ASSERT_EQ(state().table.RowCount(), 3u);
    // The load ended the alarm; its records are history and reach nobody.
    EXPECT_TRUE(PumpUntilPayload(AlarmTopic(kNode, 1), "OFF"));
    const auto messages = subscriber_.Messages();
    for (std::size_t i = before; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].topic.find("/state"), std::string::npos)
            << "after the load: " << messages[i].topic << " " << messages[i].payload;
    }
}

// A broker the window cannot use: the one message says why, without the password, and the
// window measures on without publishing.
struct UnusableCase {
    const char* what;
    std::string url;
    std::string caFile;
    std::vector<std::string> boxParts;  // one for each box, in order
};

void PrintTo(const UnusableCase& unusable, std::ostream* out) { *out << unusable.what; }

class UnusableBroker : public WindowPublishing, public ::testing::WithParamInterface<UnusableCase> {
protected:
    std::string Url() const override { return GetParam().url; }
    std::string CaFile() const override { return GetParam().caFile; }
    void BeforeWindow() override {
        WindowPublishing::BeforeWindow();
        // The answers must come before the program's count of open dialogs in the toolkit's
        // list, which calls the hook registered last first: else the count hears of a box
        // opening that never closes, and no second box is shown.
        zek::program::WatchModalDialogs();
        boxes_.emplace();
    }
    std::optional<zek::test::MessageBoxes> boxes_;
};

constexpr const char* kSecret = "tajne";

TEST_P(UnusableBroker, IsToldOnceWithoutThePasswordAndMeasuringGoesOn) {
    const UnusableCase& unusable = GetParam();
    ASSERT_TRUE(PumpUntil([&] { return boxes_->shown.size() >= unusable.boxParts.size(); }));
    FakeThermometer device;
    ScopedPorts ports(device.path());
    zek::test::ReceiveRecords(frame, device, 2);
    EXPECT_FALSE(state().publisher.Publishing());
    ASSERT_EQ(boxes_->shown.size(), unusable.boxParts.size()) << "each said once";
    for (std::size_t i = 0; i < boxes_->shown.size(); ++i) {
        EXPECT_NE(boxes_->shown[i].find(unusable.boxParts[i]), std::string::npos)
            << boxes_->shown[i];
        EXPECT_EQ(boxes_->shown[i].find(kSecret), std::string::npos) << boxes_->shown[i];
    }
    EXPECT_TRUE(subscriber_.Messages().empty()) << subscriber_.Messages().front().topic;
}

INSTANTIATE_TEST_SUITE_P(
    , UnusableBroker,
    ::testing::Values(
        UnusableCase{"NotAnMqttUrl",
                     "http://127.0.0.1/",
                     "",
                     {"Nie można publikować odczytów:\n[mqtt] url: "}},
        // Written by the test with the usual umask: others may read the file and its password.
        UnusableCase{"MissingCaFileAndAPasswordOthersMayRead",
                     std::string("mqtts://ja:") + kSecret + "@127.0.0.1:1",
                     "/nonexistent/ca.pem",
                     {"zawiera hasło brokera MQTT",
                      "Nie można publikować odczytów:\nMQTT: nie można użyć pliku certyfikatów "
                      "/nonexistent/ca.pem"}}),
    [](const ::testing::TestParamInfo<UnusableCase>& tested) { return tested.param.what; });

}  // namespace

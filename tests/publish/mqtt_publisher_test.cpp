// The publisher against a real Mosquitto broker on 127.0.0.1.

#include "publish/mqtt_publisher.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "chart/comma_locale.h"
#include "json_reader.h"
#include "publish/mqtt_topics.h"
#include "support/child_process.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_subscriber.h"

namespace zek::publish {
namespace {

using test::JsonReader;
using zek::test::MosquittoBroker;
using zek::test::MqttSubscriber;

constexpr char kNode[] = "lab1";
constexpr int kSensors = 8;
constexpr std::chrono::milliseconds kBound{30000};
const std::vector<std::string> kNames = {"Piec \"główny\"", "", "Chłodnia\\B", "Szafa\n2",
                                         "Zamrażarka",      "T", "ü",          "ostatni"};
// Sensors 2 and 5 have limits.
bool HasLimits(int sensor) { return sensor == 2 || sensor == 5; }
const std::vector<std::optional<double>> kRecord = {21.5, -3.25, std::nullopt, 0.0,
                                                    100.1, 7.0, std::nullopt, -40.0};
const std::vector<std::string> kRecordTexts = {"21.5", "-3.25", "", "0.0",
                                               "100.1", "7.0", "", "-40.0"};

// Every topic a connect must leave on the broker, retained.
std::vector<std::string> RetainedTopics() {
    std::vector<std::string> topics{AvailabilityTopic(kNode)};
    for (int sensor = 1; sensor <= kSensors; ++sensor) {
        topics.push_back(SensorDiscoveryTopic(kNode, sensor));
        if (HasLimits(sensor)) topics.push_back(AlarmDiscoveryTopic(kNode, sensor));
    }
    return topics;
}

// The publisher's reports of its connection, kept for a test to wait on.
class ConnectionChanges {
public:
    std::function<void(const ConnectionChange&)> Recorder() {
        return [this](const ConnectionChange& change) {
            std::lock_guard<std::mutex> lock(mutex_);
            changes_.push_back(change);
            changed_.notify_all();
        };
    }

    // Waits until `count` changes were reported; the last one's state.
    std::optional<bool> WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, kBound, [&] { return changes_.size() >= count; })) {
            return std::nullopt;
        }
        return changes_.back().connected;
    }

    std::vector<ConnectionChange> All() {
        std::lock_guard<std::mutex> lock(mutex_);
        return changes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ConnectionChange> changes_;
};

class PublisherTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(broker_.ready()) << "mosquitto did not start"; }

    std::string Url(const std::string& credentials = "") const {
        return "mqtt://" + credentials + "127.0.0.1:" + std::to_string(broker_.port());
    }

    PublisherStart Start(const std::string& url) {
        PublisherSettings settings;
        settings.broker = *ParseBrokerUrl(url).url;
        settings.node = kNode;
        for (int sensor = 1; sensor <= kSensors; ++sensor) {
            settings.sensors.push_back({kNames[sensor - 1], HasLimits(sensor)});
        }
        settings.onConnectionChange = changes_.Recorder();
        return MqttPublisher::Start(std::move(settings));
    }

    MosquittoBroker broker_;
    ConnectionChanges changes_;
};

TEST_F(PublisherTest, PublishesDiscoveryReadingsAndAlarmsForEightSensors) {
    MqttSubscriber live(broker_.port());
    ASSERT_TRUE(live.subscribed());
    const PublisherStart start = Start(Url());
    ASSERT_TRUE(start.publisher) << start.error;
    MqttPublisher& publisher = *start.publisher;
    ASSERT_EQ(changes_.WaitFor(1), true);
    ASSERT_TRUE(live.WaitForTopics(RetainedTopics()));
    EXPECT_EQ(live.Last(AvailabilityTopic(kNode))->payload, "online");

    for (int sensor = 1; sensor <= kSensors; ++sensor) {
        SCOPED_TRACE(sensor);
        const std::optional<test::JsonValue> config =
            JsonReader::Read(live.Last(SensorDiscoveryTopic(kNode, sensor))->payload);
        ASSERT_TRUE(config);
        const std::string& name = kNames[sensor - 1];
        EXPECT_EQ(config->Field("name")->text, name.empty() ? "T" + std::to_string(sensor) : name);
        EXPECT_EQ(config->Field("state_topic")->text, StateTopic(kNode, sensor));
        if (HasLimits(sensor)) {
            const std::optional<test::JsonValue> alarm =
                JsonReader::Read(live.Last(AlarmDiscoveryTopic(kNode, sensor))->payload);
            ASSERT_TRUE(alarm);
            EXPECT_EQ(alarm->Field("device_class")->text, "problem");
            EXPECT_EQ(alarm->Field("state_topic")->text, AlarmTopic(kNode, sensor));
        }
    }

    {
        chart::test::CommaLocale comma;  // a Polish desktop must still send "21.5"
        publisher.PublishRecord(kRecord);
    }
    ASSERT_TRUE(live.WaitForPayload(StateTopic(kNode, 8), "-40.0"));
    for (int sensor = 1; sensor <= kSensors; ++sensor) {
        const std::optional<zek::test::MqttMessage> state = live.Last(StateTopic(kNode, sensor));
        const std::string& expected = kRecordTexts[sensor - 1];
        EXPECT_EQ(state ? state->payload : "", expected) << sensor;
        EXPECT_FALSE(state && state->retained) << sensor;
    }

    publisher.SetAlarm(2, true);
    publisher.SetAlarm(1, true);  // no limits: no alarm topic
    publisher.SetAlarm(5, false);
    ASSERT_TRUE(live.WaitForPayload(AlarmTopic(kNode, 2), "ON"));
    ASSERT_TRUE(live.WaitForPayload(AlarmTopic(kNode, 5), "OFF"));
    EXPECT_FALSE(live.Last(AlarmTopic(kNode, 1)));
    publisher.SetAlarm(2, false);
    ASSERT_TRUE(live.WaitForPayload(AlarmTopic(kNode, 2), "OFF"));

    // Someone who subscribes later (Home Assistant restarting) gets the retained picture.
    MqttSubscriber late(broker_.port());
    std::vector<std::string> retained = RetainedTopics();
    retained.push_back(AlarmTopic(kNode, 2));
    retained.push_back(AlarmTopic(kNode, 5));
    ASSERT_TRUE(late.WaitForTopics(retained));
    for (const std::string& topic : retained) {
        EXPECT_TRUE(late.Last(topic)->retained) << topic;
    }
    EXPECT_EQ(late.Last(AlarmTopic(kNode, 2))->payload, "OFF");
    EXPECT_EQ(late.Last(AvailabilityTopic(kNode))->payload, "online");
}

TEST_F(PublisherTest, ANormalStopLeavesOfflineBehind) {
    MqttSubscriber live(broker_.port());
    PublisherStart start = Start(Url());
    ASSERT_TRUE(start.publisher) << start.error;
    ASSERT_TRUE(live.WaitForPayload(AvailabilityTopic(kNode), "online"));
    EXPECT_TRUE(start.publisher->Stop(kBound));
    EXPECT_TRUE(live.WaitForPayload(AvailabilityTopic(kNode), "offline"));
    MqttSubscriber late(broker_.port());
    EXPECT_TRUE(late.WaitForPayload(AvailabilityTopic(kNode), "offline"));
}

TEST_F(PublisherTest, AKilledPublisherGoesOfflineByItsLastWill) {
    MqttSubscriber live(broker_.port());
    zek::test::ChildProcess child(ZEK_PUBLISHER_CHILD, {std::to_string(broker_.port()), kNode});
    ASSERT_EQ(child.NextLine(kBound), "connected");
    ASSERT_TRUE(live.WaitForPayload(AvailabilityTopic(kNode), "online"));
    ASSERT_TRUE(child.Stop(SIGKILL).has_value());
    EXPECT_TRUE(live.WaitForPayload(AvailabilityTopic(kNode), "offline"));
}

TEST_F(PublisherTest, ReconnectsAfterTheBrokerRestartsAndSendsEverythingAgain) {
    PublisherStart start = Start(Url("lab:tajne@"));
    ASSERT_TRUE(start.publisher) << start.error;
    MqttPublisher& publisher = *start.publisher;
    ASSERT_EQ(changes_.WaitFor(1), true);
    publisher.SetAlarm(2, true);

    ASSERT_TRUE(broker_.Stop());
    ASSERT_EQ(changes_.WaitFor(2), false);
    EXPECT_FALSE(publisher.Connected());
    // While the broker is away alarms are kept and readings dropped, not queued.
    publisher.SetAlarm(5, true);
    const PublisherCounts before = publisher.Counts();
    publisher.PublishRecord(kRecord);
    EXPECT_EQ(publisher.Counts().readingsDropped, before.readingsDropped + 6);
    EXPECT_EQ(publisher.Counts().readingsSent, before.readingsSent);

    // A broker without persistence comes back empty: all it holds now was sent again.
    ASSERT_TRUE(broker_.Start()) << "mosquitto did not start again";
    ASSERT_EQ(changes_.WaitFor(3), true);
    MqttSubscriber late(broker_.port());
    std::vector<std::string> retained = RetainedTopics();
    retained.push_back(AlarmTopic(kNode, 2));
    retained.push_back(AlarmTopic(kNode, 5));
    ASSERT_TRUE(late.WaitForTopics(retained));
    EXPECT_EQ(late.Last(AvailabilityTopic(kNode))->payload, "online");
    EXPECT_EQ(late.Last(AlarmTopic(kNode, 2))->payload, "ON");
    EXPECT_EQ(late.Last(AlarmTopic(kNode, 5))->payload, "ON");
    publisher.PublishRecord(kRecord);
    EXPECT_TRUE(late.WaitForPayload(StateTopic(kNode, 1), "21.5"));

    // One line per change, naming the broker without its password.
    const std::vector<ConnectionChange> changes = changes_.All();
    ASSERT_EQ(changes.size(), 3u);
    const std::string shown = "mqtt://lab:***@127.0.0.1:" + std::to_string(broker_.port());
    for (const ConnectionChange& change : changes) {
        EXPECT_NE(change.message.find(shown), std::string::npos) << change.message;
        EXPECT_EQ(change.message.find("tajne"), std::string::npos) << change.message;
    }
}

TEST_F(PublisherTest, WithoutABrokerReadingsAreDroppedAndTheStopIsPrompt) {
    ASSERT_TRUE(broker_.Stop());
    PublisherStart start = Start(Url());
    ASSERT_TRUE(start.publisher) << start.error;
    ASSERT_EQ(changes_.WaitFor(1), false);
    for (int record = 0; record < 100; ++record) start.publisher->PublishRecord(kRecord);
    EXPECT_EQ(start.publisher->Counts().readingsSent, 0u);
    EXPECT_EQ(start.publisher->Counts().readingsDropped, 600u);
    // The network thread waits between attempts; the stop wakes it.
    EXPECT_TRUE(start.publisher->Stop(kBound));
}

}  // namespace
}  // namespace zek::publish

namespace zek::publish {
namespace {

// A broker with a certificate of its own, signed by nobody the system trusts.
class TlsPublisherTest : public ::testing::Test {
protected:
    static std::string SelfSignedCertificate(const zek::test::ScratchFolder& folder) {
        const std::string prefix = (folder.path() / "broker").string();
        zek::test::ChildProcess openssl(
            "/usr/bin/openssl",
            {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", prefix + ".key", "-out", prefix + ".crt", "-days", "2", "-subj",
             "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
            zek::test::ChildProcess::Stderr::kDiscard);
        const std::optional<int> status = openssl.WaitForExit(kBound);
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 ? prefix : "";
    }

    PublisherStart Start(const std::string& caFile) {
        PublisherSettings settings;
        settings.broker = *ParseBrokerUrl("mqtts://127.0.0.1:" + std::to_string(broker_.port())).url;
        settings.node = kNode;
        settings.caFile = caFile;
        settings.sensors.resize(kSensors);
        settings.onConnectionChange = changes_.Recorder();
        return MqttPublisher::Start(std::move(settings));
    }

    // The first report: the outcome of the first connection attempt.
    std::optional<ConnectionChange> FirstChange() {
        if (!changes_.WaitFor(1)) return std::nullopt;
        return changes_.All().front();
    }

    zek::test::ScratchFolder certificates_;
    const std::string certificate_ = SelfSignedCertificate(certificates_);
    MosquittoBroker broker_{"certfile " + certificate_ + ".crt\nkeyfile " + certificate_ + ".key\n"};
    ConnectionChanges changes_;
};

TEST_F(TlsPublisherTest, ConnectsWhenTheCertificateVerifiesAgainstTheGivenCaFile) {
    ASSERT_FALSE(certificate_.empty());
    ASSERT_TRUE(broker_.ready());
    PublisherStart start = Start(certificate_ + ".crt");
    ASSERT_TRUE(start.publisher) << start.error;
    const std::optional<ConnectionChange> change = FirstChange();
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->connected) << change->message;
}

// A broker whose certificate the client does not trust (its CA file names another one): an
// error is reported, whether the broker is there at the first attempt or comes up only later
// while the publisher retries, and no connection is ever made without verification.
struct UntrustedCase {
    const char* name;
    bool brokerAtStart;
};

class UntrustedBrokerTest : public TlsPublisherTest,
                            public ::testing::WithParamInterface<UntrustedCase> {};

TEST_P(UntrustedBrokerTest, ReportsTheTlsFailureAndNeverConnects) {
    ASSERT_FALSE(certificate_.empty());
    ASSERT_TRUE(broker_.ready());
    zek::test::ScratchFolder otherFolder;
    const std::string other = SelfSignedCertificate(otherFolder);
    ASSERT_FALSE(other.empty());
    if (!GetParam().brokerAtStart) {
        ASSERT_TRUE(broker_.Stop());
    }
    PublisherStart start = Start(other + ".crt");
    ASSERT_TRUE(start.publisher) << start.error;
    if (!GetParam().brokerAtStart) {
        // Refused first: the broker is not there.
        ASSERT_TRUE(changes_.WaitFor(1));
        ASSERT_TRUE(broker_.Start());
    }
    const std::size_t expected = GetParam().brokerAtStart ? 1 : 2;
    ASSERT_TRUE(changes_.WaitFor(expected));
    const ConnectionChange change = changes_.All().back();
    EXPECT_FALSE(change.connected);
    EXPECT_NE(change.message.find("certyfikat brokera nie przeszedł weryfikacji"),
              std::string::npos)
        << change.message;
    EXPECT_FALSE(start.publisher->Connected());
    EXPECT_TRUE(start.publisher->Stop(MqttPublisher::kStopBound));
    for (const ConnectionChange& each : changes_.All()) EXPECT_FALSE(each.connected);
}

INSTANTIATE_TEST_SUITE_P(Moments, UntrustedBrokerTest,
                         ::testing::Values(UntrustedCase{"BrokerThereAtStart", true},
                                           UntrustedCase{"BrokerUpWhileRetrying", false}),
                         [](const ::testing::TestParamInfo<UntrustedCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(TlsPublisher, AMissingCaFileStopsTheStart) {
    PublisherSettings settings;
    settings.broker = *ParseBrokerUrl("mqtts://127.0.0.1:1").url;
    settings.node = kNode;
    settings.caFile = "/nonexistent/ca.crt";
    const PublisherStart start = MqttPublisher::Start(std::move(settings));
    EXPECT_FALSE(start.publisher);
    EXPECT_NE(start.error.find("/nonexistent/ca.crt"), std::string::npos) << start.error;
}

}  // namespace
}  // namespace zek::publish

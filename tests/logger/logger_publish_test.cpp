// The logger process publishing: its records reach a real Mosquitto broker on 127.0.0.1 (with
// Home Assistant discovery) and, with --influx, its standard output as line protocol.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/emulator_process.h"
#include "emulator/thermometer_record.h"
#include "logger/logger_records.h"
#include "publish/json_reader.h"  // tests/publish
#include "publish/mqtt_topics.h"
#include "support/child_process.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_subscriber.h"
#include "support/pty_pair.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zek::publish::AlarmDiscoveryTopic;
using zek::publish::AlarmTopic;
using zek::publish::AvailabilityTopic;
using zek::publish::SensorDiscoveryTopic;
using zek::publish::StateTopic;
using zek::test::ChildProcess;
using zek::test::ExitedCleanly;
using zek::test::Record;
using zek::test::MqttSubscriber;

using zek::test::kEventLimit;
using zek::test::kGlance;
using zek::test::kStopLimit;
// Reduced from the settings' "Pracownia 2".
constexpr const char* kNode = "pracownia_2";
constexpr int kSensors = 8;

// Record 1: each sensor's reading as the thermometer sends it (one decimal).
const std::vector<std::string> kFirstRecordTexts = {"-19.9", "-12.4", "-4.9", "2.6",
                                                    "10.1",  "17.6",  "25.1", "32.6"};

std::uintmax_t JournalBytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".txt") bytes += entry.file_size(ignored);
    }
    return bytes;
}

// Waits until the journals hold more than `bytes`.
bool WaitForJournalBeyond(const fs::path& folder, std::uintmax_t bytes) {
    const auto deadline = std::chrono::steady_clock::now() + kEventLimit;
    while (JournalBytes(folder) <= bytes) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kGlance);
    }
    return true;
}

class LoggerProcess : public ChildProcess {
public:
    LoggerProcess(const std::vector<std::string>& arguments, Stderr stderrMode)
        : ChildProcess(ZEK_LOGGER_PATH, arguments, stderrMode) {}

    // Waits for an output line holding `part`.
    bool WaitForLine(const std::string& part) {
        while (auto line = NextLine(kEventLimit)) {
            if (line->find(part) != std::string::npos) return true;
        }
        return false;
    }
};

std::vector<std::string> DiscoveryTopics() {
    std::vector<std::string> topics;
    for (int sensor = 1; sensor <= kSensors; ++sensor) {
        topics.push_back(SensorDiscoveryTopic(kNode, sensor));
    }
    return topics;
}

class LoggerPublishTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        ASSERT_TRUE(broker_.ready());
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("ZEK6418_PORTS");
        // The broker and two names from the settings file, as a lab would write them.
        std::ofstream(Settings()) << "[sensor1]\nname=Piec\n[sensor3]\nname=Łaźnia wodna\n"
                                  << "[mqtt]\nurl=mqtt://127.0.0.1:" << broker_.port()
                                  << "\nnode=Pracownia 2\n";
    }
    fs::path Journal() const { return scratch_.path() / "sesje"; }
    fs::path Settings() const { return scratch_.path() / "zek6418.conf"; }
    std::vector<std::string> Arguments(const std::string& port) const {
        return {"--port", port, "--journal-dir", Journal().string(), "--config",
                Settings().string()};
    }

    zek::test::ScratchFolder scratch_;
    zek::test::MosquittoBroker broker_;
};

// Discovery for all eight sensors with the settings' names (T<k> without one), each state the
// record's reading, and "offline" sent by the logger itself at a stop signal.
TEST_F(LoggerPublishTest, AnnouncesTheSensorsPublishesTheReadingsAndGoesOfflineAtTheStop) {
    MqttSubscriber subscriber(broker_.port());
    ASSERT_TRUE(subscriber.subscribed());
    zek::test::PtyPair device;
    ASSERT_TRUE(device.ok());
    LoggerProcess logger(Arguments(device.slavePath()), ChildProcess::Stderr::kMerge);
    ASSERT_TRUE(logger.WaitForLine("MQTT: połączono z brokerem mqtt://127.0.0.1:"));
    ASSERT_TRUE(subscriber.WaitForTopics(DiscoveryTopics()));
    ASSERT_TRUE(subscriber.WaitForPayload(AvailabilityTopic(kNode), "online"));
    const std::map<int, std::string> names = {{1, "Piec"}, {2, "T2"}, {3, "Łaźnia wodna"},
                                              {8, "T8"}};
    for (const auto& [sensor, name] : names) {
        const auto config = zek::publish::test::JsonReader::Read(
            subscriber.Last(SensorDiscoveryTopic(kNode, sensor))->payload);
        ASSERT_TRUE(config) << "sensor " << sensor;
        const auto* shownName = config->Field("name");
        ASSERT_NE(shownName, nullptr);
        EXPECT_EQ(shownName->text, name);
        EXPECT_EQ(config->Field("state_topic")->text, StateTopic(kNode, sensor));
    }

    ASSERT_TRUE(device.Send(zek::emu::FormatRecord(Record(1))));
    for (int sensor = 1; sensor <= kSensors; ++sensor) {
        EXPECT_TRUE(subscriber.WaitForPayload(StateTopic(kNode, sensor),
                                              kFirstRecordTexts[sensor - 1]))
            << "sensor " << sensor;
    }

    logger.Signal(SIGTERM);
    EXPECT_TRUE(ExitedCleanly(logger.WaitForExit(kStopLimit)));
    EXPECT_TRUE(subscriber.WaitForPayload(AvailabilityTopic(kNode), "offline"));
    // The last will is not what said it: the broker keeps no will after a clean disconnect,
    // and the logger's own "offline" is retained.
    MqttSubscriber late(broker_.port());
    EXPECT_TRUE(late.WaitForPayload(AvailabilityTopic(kNode), "offline"));
}

TEST_F(LoggerPublishTest, AKilledLoggerGoesOfflineByItsLastWill) {
    MqttSubscriber subscriber(broker_.port());
    zek::test::PtyPair device;
    ASSERT_TRUE(device.ok());
    LoggerProcess logger(Arguments(device.slavePath()), ChildProcess::Stderr::kMerge);
    ASSERT_TRUE(subscriber.WaitForPayload(AvailabilityTopic(kNode), "online"));
    ASSERT_TRUE(logger.Stop(SIGKILL, kStopLimit).has_value());
    EXPECT_TRUE(subscriber.WaitForPayload(AvailabilityTopic(kNode), "offline"));
}

// The broker away for ten seconds: the journal keeps growing all the while, and once the
// broker is back the logger connects again by itself and sends discovery and readings anew
// (the restarted broker kept no retained message).
TEST_F(LoggerPublishTest, MeasuringGoesOnWhileTheBrokerIsAwayAndPublishingResumes) {
    constexpr auto kBrokerAway = 10s;
    const fs::path link = scratch_.path() / "termometr";
    zek::test::EmulatorProcess emulator({"--interval", "200", "--link", link.string()});
    ASSERT_TRUE(emulator.NextLine(kEventLimit));
    LoggerProcess logger(Arguments(link.string()), ChildProcess::Stderr::kMerge);
    ASSERT_TRUE(logger.WaitForLine("MQTT: połączono"));

    ASSERT_TRUE(broker_.Stop());
    ASSERT_TRUE(logger.WaitForLine("MQTT: brak połączenia z brokerem"));
    const auto away = std::chrono::steady_clock::now();
    std::uintmax_t journaled = JournalBytes(Journal());
    int growths = 0;
    while (std::chrono::steady_clock::now() - away < kBrokerAway) {
        ASSERT_TRUE(WaitForJournalBeyond(Journal(), journaled)) << "measuring paused";
        journaled = JournalBytes(Journal());
        ++growths;
    }
    EXPECT_GT(growths, 1);

    ASSERT_TRUE(broker_.Start());
    MqttSubscriber subscriber(broker_.port());
    ASSERT_TRUE(subscriber.subscribed());
    ASSERT_TRUE(logger.WaitForLine("MQTT: połączono"));
    EXPECT_TRUE(subscriber.WaitForTopics(DiscoveryTopics()));
    EXPECT_TRUE(subscriber.WaitForPayload(AvailabilityTopic(kNode), "online"));
    EXPECT_TRUE(subscriber.WaitForTopics({StateTopic(kNode, 1), StateTopic(kNode, 8)}));
    EXPECT_TRUE(WaitForJournalBeyond(Journal(), journaled));
    EXPECT_TRUE(ExitedCleanly(logger.Stop(SIGTERM, kStopLimit)));
}

// The payloads that reached `subscriber` on `topic`, in order.
std::vector<std::string> Payloads(MqttSubscriber& subscriber, const std::string& topic) {
    std::vector<std::string> payloads;
    for (const auto& message : subscriber.Messages()) {
        if (message.topic == topic) payloads.push_back(message.payload);
    }
    return payloads;
}

// A limit below T2's readings: its alarm goes ON (retained) with the record past it, stays ON
// while no data comes and goes again with a number still past the limit, and goes OFF with a
// reading back inside. T1 has no limit: no alarm entity, no alarm topic.
TEST_F(LoggerPublishTest, ASensorsAlarmStateFollowsItsLimitsAlarms) {
    constexpr int kWatched = 2;
    constexpr int kUnwatched = 1;
    std::ofstream(Settings(), std::ios::app) << "[sensor2]\nhigh=-15\n";
    MqttSubscriber subscriber(broker_.port());
    ASSERT_TRUE(subscriber.subscribed());
    zek::test::PtyPair device;
    ASSERT_TRUE(device.ok());
    LoggerProcess logger(Arguments(device.slavePath()), ChildProcess::Stderr::kMerge);
    ASSERT_TRUE(logger.WaitForLine("MQTT: połączono z brokerem"));
    ASSERT_TRUE(subscriber.WaitForTopics({AlarmDiscoveryTopic(kNode, kWatched)}));
    const auto config = zek::publish::test::JsonReader::Read(
        subscriber.Last(AlarmDiscoveryTopic(kNode, kWatched))->payload);
    ASSERT_TRUE(config);
    ASSERT_NE(config->Field("state_topic"), nullptr);
    EXPECT_EQ(config->Field("state_topic")->text, AlarmTopic(kNode, kWatched));
    ASSERT_TRUE(subscriber.WaitForPayload(AlarmTopic(kNode, kWatched), "OFF"));

    // T2 reads -12.4, above -15.
    ASSERT_TRUE(device.Send(zek::emu::FormatRecord(Record(1))));
    ASSERT_TRUE(subscriber.WaitForPayload(AlarmTopic(kNode, kWatched), "ON"));
    {
        MqttSubscriber late(broker_.port());
        ASSERT_TRUE(late.WaitForPayload(AlarmTopic(kNode, kWatched), "ON"));
        EXPECT_TRUE(late.Last(AlarmTopic(kNode, kWatched))->retained);
    }

    zek::emu::RecordContent noNumber = Record(2);
    noNumber.readings[kWatched - 1].reset();
    ASSERT_TRUE(device.Send(zek::emu::FormatRecord(noNumber)));
    ASSERT_TRUE(logger.WaitForLine("brak danych"));
    // Still above: the no-data alarm ends, the over alarm stays on.
    ASSERT_TRUE(device.Send(zek::emu::FormatRecord(Record(3))));
    ASSERT_TRUE(logger.WaitForLine("koniec alarmu (brak danych)"));
    zek::emu::RecordContent inside = Record(4);
    inside.readings[kWatched - 1] = -20.0;
    ASSERT_TRUE(device.Send(zek::emu::FormatRecord(inside)));
    ASSERT_TRUE(subscriber.WaitForPayload(AlarmTopic(kNode, kWatched), "OFF"));

    EXPECT_TRUE(ExitedCleanly(logger.Stop(SIGTERM, kStopLimit)));
    // "offline" comes last on the logger's connection: everything before it has arrived.
    ASSERT_TRUE(subscriber.WaitForPayload(AvailabilityTopic(kNode), "offline"));
    EXPECT_EQ(Payloads(subscriber, AlarmTopic(kNode, kWatched)),
              (std::vector<std::string>{"OFF", "ON", "OFF"}));
    EXPECT_FALSE(subscriber.Last(AlarmTopic(kNode, kUnwatched)));
    // An empty config: no alarm entity for T1.
    const auto unwatchedConfig = subscriber.Last(AlarmDiscoveryTopic(kNode, kUnwatched));
    ASSERT_TRUE(unwatchedConfig);
    EXPECT_EQ(unwatchedConfig->payload, "");
}

// A broker URL that cannot be read, on the command line or in the settings: status 2, with
// what is wrong, and the password never shown.
struct BadUrlCase {
    const char* name;
    bool inSettings;
};

class LoggerBadUrlTest : public LoggerPublishTest,
                         public testing::WithParamInterface<BadUrlCase> {};

TEST_P(LoggerBadUrlTest, EndsWithStatusTwoWithoutThePassword) {
    const std::string url = "mqtt://lab:tajne-haslo@broker.lab/sciezka";
    std::vector<std::string> arguments = {"--journal-dir", Journal().string(), "--config",
                                          Settings().string()};
    if (GetParam().inSettings) {
        std::ofstream(Settings()) << "[mqtt]\nurl=" << url << "\n";
    } else {
        arguments.insert(arguments.end(), {"--mqtt", url});
    }
    LoggerProcess logger(arguments, ChildProcess::Stderr::kMerge);
    std::string output;
    while (auto line = logger.NextLine(kEventLimit)) output += *line + "\n";
    const std::optional<int> status = logger.WaitForExit(kStopLimit);
    ASSERT_TRUE(status && WIFEXITED(*status)) << output;
    EXPECT_EQ(WEXITSTATUS(*status), 2) << output;
    EXPECT_NE(output.find("Niepoprawny adres brokera MQTT: zły znak w nazwie hosta"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("tajne"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Places, LoggerBadUrlTest,
                         testing::Values(BadUrlCase{"CommandLine", false},
                                         BadUrlCase{"Settings", true}),
                         [](const testing::TestParamInfo<BadUrlCase>& param) {
                             return std::string(param.param.name);
                         });

// One line of line protocol, read the way InfluxDB reads it (escaped commas, spaces and
// equals signs in tags); nothing when it is not a line InfluxDB would take.
struct InfluxPoint {
    std::string measurement;
    std::map<std::string, std::string> tags;
    std::map<std::string, std::string> fields;
    long long timestamp = 0;
};

// Splits `text` at each `stop` that no backslash escapes; `unescape` also drops the escapes.
std::vector<std::string> SplitUnescaped(const std::string& text, char stop, bool unescape) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            if (!unescape) parts.back() += '\\';
            parts.back() += text[++i];
        } else if (text[i] == stop) {
            parts.emplace_back();
        } else {
            parts.back() += text[i];
        }
    }
    return parts;
}

std::string Unescaped(const std::string& text) { return SplitUnescaped(text, '\0', true)[0]; }

// key=value pairs separated by commas, into `into`; false for a malformed pair.
bool ReadPairs(const std::vector<std::string>& pairs, std::map<std::string, std::string>& into) {
    for (const std::string& pair : pairs) {
        const auto parts = SplitUnescaped(pair, '=', false);
        if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) return false;
        into[Unescaped(parts[0])] = Unescaped(parts[1]);
    }
    return true;
}

std::optional<InfluxPoint> ParseInfluxLine(const std::string& line) {
    const auto sections = SplitUnescaped(line, ' ', false);
    if (sections.size() != 3) return std::nullopt;
    InfluxPoint point;
    auto series = SplitUnescaped(sections[0], ',', false);
    point.measurement = Unescaped(series.front());
    series.erase(series.begin());
    if (!ReadPairs(series, point.tags)) return std::nullopt;
    if (!ReadPairs(SplitUnescaped(sections[1], ',', false), point.fields)) return std::nullopt;
    char* end = nullptr;
    point.timestamp = std::strtoll(sections[2].c_str(), &end, 10);
    if (*end != '\0' || point.timestamp <= 0) return std::nullopt;
    return point;
}

// The next line of line protocol among the logger's output lines.
std::optional<std::string> NextInfluxLine(ChildProcess& logger) {
    while (auto line = logger.NextLine(kEventLimit)) {
        if (line->rfind("zek6418,", 0) == 0) return line;
    }
    return std::nullopt;
}

// --influx: each record's readings on standard output, one line per sensor, with the node,
// the sensor, its name from the settings and the computer's time of reception.
TEST_F(LoggerPublishTest, InfluxLinesHoldEachRecordsReadings) {
    zek::test::PtyPair device;
    ASSERT_TRUE(device.ok());
    std::vector<std::string> arguments = Arguments(device.slavePath());
    arguments.push_back("--influx");
    LoggerProcess logger(arguments, ChildProcess::Stderr::kMerge);
    ASSERT_TRUE(logger.WaitForLine("port otwarty"));
    const auto before = std::chrono::system_clock::now();
    constexpr int kRecords = 3;
    for (int sequence = 1; sequence <= kRecords; ++sequence) {
        ASSERT_TRUE(device.Send(zek::emu::FormatRecord(Record(sequence))));
        for (int sensor = 1; sensor <= kSensors; ++sensor) {
            const std::optional<std::string> line = NextInfluxLine(logger);
            ASSERT_TRUE(line) << "record " << sequence << " sensor " << sensor;
            std::optional<InfluxPoint> point = ParseInfluxLine(*line);
            ASSERT_TRUE(point) << *line;
            EXPECT_EQ(point->measurement, "zek6418");
            EXPECT_EQ(point->tags["node"], kNode);
            EXPECT_EQ(point->tags["sensor"], std::to_string(sensor));
            const double expected = Record(static_cast<std::uint64_t>(sequence))
                                        .readings[static_cast<std::size_t>(sensor - 1)]
                                        .value();
            EXPECT_NEAR(std::stod(point->fields["temperature"]), expected, 0.051) << *line;
            const auto received = std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::nanoseconds(point->timestamp)));
            EXPECT_GE(received, before - 1s);
            EXPECT_LE(received, std::chrono::system_clock::now() + 1s);
            const std::map<int, const char*> named = {{1, "Piec"}, {3, "Łaźnia wodna"}};
            if (named.count(sensor) != 0) {
                EXPECT_EQ(point->tags["name"], named.at(sensor));
            } else {
                EXPECT_EQ(point->tags.count("name"), 0u) << *line;
            }
        }
    }
    EXPECT_TRUE(ExitedCleanly(logger.Stop(SIGTERM, kStopLimit)));
}

}  // namespace

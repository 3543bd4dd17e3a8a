#include "publish/configured_publisher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "publish/node_name.h"
#include "support/scratch_folder.h"

namespace zek::publish {
namespace {

TEST(ConfiguredPublisher, TheNodeIsTheSettingReducedElseTheHostName) {
    const struct {
        const char* node;
        std::string expected;
    } cases[] = {
        {"Pracownia 2", "pracownia_2"},
        {"Lab-PC.local", "lab_pc_local"},
        {"", DefaultNodeName()},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.node);
        settings::MqttSettings mqtt;
        mqtt.node = tested.node;
        EXPECT_EQ(ConfiguredNodeName(mqtt), tested.expected);
    }
}

TEST(ConfiguredPublisher, EachSensorHasItsNameAndAnAlarmEntityOnlyWithLimits) {
    BrokerUrl broker;
    broker.host = "broker.lab";
    settings::MqttSettings mqtt;
    mqtt.node = "Okno";
    mqtt.caFile = "/etc/lab/ca.pem";
    measure::SensorNames names{};
    names[0] = "Piec";
    names[7] = "Zamrażarka";
    std::array<alarm::SensorLimits, measure::kSensorCount> limits{};
    limits[0].high = 30.0;
    limits[7].low = -18.0;
    limits[3].hysteresis = 2.0;  // no limit: a hysteresis alone watches nothing

    const PublisherSettings publishing = ConfiguredPublisher(broker, mqtt, names, limits);
    EXPECT_EQ(publishing.broker.host, "broker.lab");
    EXPECT_EQ(publishing.node, "okno");
    EXPECT_EQ(publishing.caFile, "/etc/lab/ca.pem");
    ASSERT_EQ(publishing.sensors.size(), measure::kSensorCount);
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        SCOPED_TRACE(sensor);
        EXPECT_EQ(publishing.sensors[sensor].name, names[sensor]);
        EXPECT_EQ(publishing.sensors[sensor].hasLimits, sensor == 0 || sensor == 7);
    }
}

TEST(ConfiguredPublisher, WarnsOfAReadableFileOnlyWhenItsUrlHoldsAPassword) {
    test::ScratchFolder folder;
    const std::string path = (folder.path() / "zek6418.conf").string();
    std::ofstream(path) << "[mqtt]\n";
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    const struct {
        const char* url;
        bool warned;
    } cases[] = {
        {"mqtt://ja:tajne@broker.lab", true},  {"mqtt://ja@broker.lab", false},
        {"mqtt://broker.lab", false},          {"", false},
        {"http://ja:tajne@broker.lab", false},  // unreadable: said as such when publishing
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.url);
        const auto warning = SettingsPasswordWarning(tested.url, path);
        ASSERT_EQ(warning.has_value(), tested.warned);
        if (warning) {
            EXPECT_NE(warning->find(path), std::string::npos);
            EXPECT_EQ(warning->find("tajne"), std::string::npos);
        }
    }
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_FALSE(SettingsPasswordWarning("mqtt://ja:tajne@broker.lab", path));
}

TEST(ConfiguredPublisher, ThePublishingLineNeverHoldsThePassword) {
    const BrokerUrlParse broker = ParseBrokerUrl("mqtt://ja:tajne@broker.lab:1884");
    ASSERT_TRUE(broker.url);
    const std::string line = PublishingLine(*broker.url, "okno");
    EXPECT_EQ(line.find("tajne"), std::string::npos) << line;
    EXPECT_NE(line.find("broker.lab:1884"), std::string::npos) << line;
    EXPECT_NE(line.find("okno"), std::string::npos) << line;
}

}  // namespace
}  // namespace zek::publish

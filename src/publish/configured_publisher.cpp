/*
 * Turns the stored MQTT settings into what MqttPublisher needs, and carries alarm states to it.
 * ConfiguredPublisher collects the broker, node, CA file and sensor list before the start; the
 * SetAlarmState functions then work on a running publisher, whose sensor numbers are one higher
 * than the indexes used here.
 */
#include "publish/configured_publisher.h"

#include "publish/node_name.h"
#include "publish/password_file_check.h"

namespace zek::publish {

std::string ConfiguredNodeName(const settings::MqttSettings& mqtt) {
    return mqtt.node.empty() ? DefaultNodeName() : ReducedNodeName(mqtt.node);
}

PublisherSettings ConfiguredPublisher(
    const BrokerUrl& broker, const settings::MqttSettings& mqtt, const measure::SensorNames& names,
    const std::array<alarm::SensorLimits, measure::kSensorCount>& limits) {
    PublisherSettings publishing;
    publishing.broker = broker;
    publishing.node = ConfiguredNodeName(mqtt);
    publishing.caFile = mqtt.caFile;
    for (std::size_t sensor = 0; sensor < names.size(); ++sensor) {
        // The push order is the numbering: entry 0 becomes sensor 1. Skipping a sensor without
        // limits would shift every later one, so it is kept with hasLimits false.
        publishing.sensors.push_back({names[sensor], limits[sensor].WatchesAnything()});
    }
    return publishing;
}

std::optional<std::string> SettingsPasswordWarning(const std::string& url,
                                                   const std::string& path) {
    // Only a password the file holds makes its permissions matter.
    const BrokerUrlParse broker = ParseBrokerUrl(url);
    // A URL that does not parse gives no warning here. The test is for presence, so a password
    // that is set but empty still leads to the file check.
    if (!broker.url || !broker.url->password) return std::nullopt;
    return PasswordFileWarning(path);
}

void SetAlarmState(MqttPublisher& publisher, std::size_t sensor, bool on) {
    publisher.SetAlarm(static_cast<int>(sensor) + 1, on);
}

void SetAlarmStates(MqttPublisher& publisher, const alarm::SensorAlarmStates& states) {
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        SetAlarmState(publisher, sensor, states.On(sensor));
    }
}

std::string PublishingLine(const BrokerUrl& broker, const std::string& node) {
    return "publikuję odczyty w brokerze " + RedactedBrokerUrl(broker) + " jako węzeł " + node;
}

}  // namespace zek::publish

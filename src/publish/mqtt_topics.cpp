/*
 * Composes MQTT topic names from fixed prefixes, the node name and the sensor number. The state,
 * alarm and availability topics grow from one node prefix, while the discovery topics wrap unique
 * ids. Nothing is escaped, so the node must already be a reduced name.
 */
#include "publish/mqtt_topics.h"

#include "publish/discovery_config.h"

namespace zek::publish {
namespace {

std::string NodeTopic(std::string_view node) { return "zek6418/" + std::string(node) + "/"; }

// Ends in a slash like the node prefix: node "lab", sensor 2 gives "zek6418/lab/sensor2/".
std::string SensorTopic(std::string_view node, int sensor) {
    return NodeTopic(node) + "sensor" + std::to_string(sensor) + "/";
}

}  // namespace

std::string AvailabilityTopic(std::string_view node) { return NodeTopic(node) + "availability"; }

std::string StateTopic(std::string_view node, int sensor) {
    return SensorTopic(node, sensor) + "state";
}

std::string AlarmTopic(std::string_view node, int sensor) {
    return SensorTopic(node, sensor) + "alarm";
}

std::string SensorDiscoveryTopic(std::string_view node, int sensor) {
    return "homeassistant/sensor/" + SensorUniqueId(node, sensor) + "/config";
}

std::string AlarmDiscoveryTopic(std::string_view node, int sensor) {
    return "homeassistant/binary_sensor/" + AlarmUniqueId(node, sensor) + "/config";
}

}  // namespace zek::publish

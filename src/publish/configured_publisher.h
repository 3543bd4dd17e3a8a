#pragma once
// Publishing as the settings file configures it, read the same by the logger and the window:
// this thermometer's node, each sensor's name and whether it has limits, and the warning
// about a password others may read.

#include <array>
#include <optional>
#include <string>

#include "alarm/alarm_states.h"
#include "alarm/sensor_limits.h"
#include "measure/sensor_names.h"
#include "publish/broker_url.h"
#include "publish/mqtt_publisher.h"
#include "settings/settings.h"

namespace zek::publish {

// `[mqtt] node=` reduced to [a-z0-9_], or this computer's host name when it is empty.
std::string ConfiguredNodeName(const settings::MqttSettings& mqtt);

// The publisher's settings for `broker`, all but onConnectionChange: the node and CA file of
// `mqtt`, each sensor named by `names` and given an alarm entity when `limits` watch it.
PublisherSettings ConfiguredPublisher(
    const BrokerUrl& broker, const settings::MqttSettings& mqtt, const measure::SensorNames& names,
    const std::array<alarm::SensorLimits, measure::kSensorCount>& limits);

// The warning naming the settings file at `path` when the broker URL `url` it holds carries a
// password and the file's group or others may read it; nothing otherwise.
std::optional<std::string> SettingsPasswordWarning(const std::string& url, const std::string& path);

// Sensor `sensor`'s alarm state (0 for T1; the publisher counts from 1, as the records do).
void SetAlarmState(MqttPublisher& publisher, std::size_t sensor, bool on);
// Every sensor's alarm state, as publishing starts.
void SetAlarmStates(MqttPublisher& publisher, const alarm::SensorAlarmStates& states);

// The line that says publishing has begun: "publikuję odczyty w brokerze mqtt://host:1883
// jako węzeł lab" (the password, when there is one, as "***").
std::string PublishingLine(const BrokerUrl& broker, const std::string& node);

}  // namespace zek::publish

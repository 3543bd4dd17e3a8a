#pragma once
// Home Assistant's MQTT discovery configs: with these retained on the broker, the probes show
// up in Home Assistant under their names with no YAML written, grouped as one device per node.

#include <string>
#include <string_view>

namespace zek::publish {

// zek6418_<node>_t<k> and zek6418_<node>_t<k>_alarm: stable across restarts, so Home
// Assistant keeps an entity's history and the user's changes to it.
std::string SensorUniqueId(std::string_view node, int sensor);
std::string AlarmUniqueId(std::string_view node, int sensor);

// The name shown for a sensor: its name from the settings, else T<k>.
std::string SensorDisplayName(std::string_view settingsName, int sensor);

// The temperature sensor's config (°C, one decimal shown, unavailable after 60 s without a
// reading); `settingsName` empty when the settings give none.
std::string SensorDiscoveryConfig(std::string_view node, int sensor, std::string_view settingsName);
// The binary sensor (device class "problem") of a sensor with limits: ON while in alarm.
std::string AlarmDiscoveryConfig(std::string_view node, int sensor, std::string_view settingsName);

}  // namespace zek::publish

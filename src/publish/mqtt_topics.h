#pragma once
// The topics this thermometer publishes under, and their fixed payloads. Sensors are numbered
// from 1, as the thermometer's T1 … T8.

#include <string>
#include <string_view>

namespace zek::publish {

constexpr std::string_view kOnline = "online";
constexpr std::string_view kOffline = "offline";
constexpr std::string_view kAlarmOn = "ON";
constexpr std::string_view kAlarmOff = "OFF";

// zek6418/<node>/availability: online / offline, retained; offline is also the last will.
std::string AvailabilityTopic(std::string_view node);
// zek6418/<node>/sensor<k>/state: the reading, one message per record.
std::string StateTopic(std::string_view node, int sensor);
// zek6418/<node>/sensor<k>/alarm: ON / OFF, retained; only for sensors with limits.
std::string AlarmTopic(std::string_view node, int sensor);
// homeassistant/sensor/zek6418_<node>_t<k>/config
std::string SensorDiscoveryTopic(std::string_view node, int sensor);
// homeassistant/binary_sensor/zek6418_<node>_t<k>_alarm/config
std::string AlarmDiscoveryTopic(std::string_view node, int sensor);

}  // namespace zek::publish

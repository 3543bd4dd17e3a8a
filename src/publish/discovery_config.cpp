/*
 * Builds the JSON that announces a node's temperature and alarm entities to Home Assistant. Both
 * public config functions start from EntityConfig, add the fields of their own kind and close with
 * the device object. The ids all grow from DeviceId, which ties the entities of one node together.
 */
#include "publish/discovery_config.h"

#include "publish/json_text.h"
#include "publish/mqtt_topics.h"
#include "zek6418_version.h"

namespace zek::publish {
namespace {

// Seconds without a reading before Home Assistant shows a sensor as unavailable: a minute of
// silence from a thermometer that sends every second or so.
constexpr int kExpireAfterSeconds = 60;

// Builds a flat JSON object field by field, in the order written.
class JsonObject {
public:
    JsonObject& Text(std::string_view key, std::string_view value) {
        return Raw(key, JsonString(value));
    }
    JsonObject& Number(std::string_view key, int value) { return Raw(key, std::to_string(value)); }
    // `json` goes in verbatim, so it must already be valid JSON, such as the array and object
    // passed below; only the key is escaped here. Repeated keys are not detected.
    JsonObject& Raw(std::string_view key, std::string_view json) {
        // The first field opens the object and later ones add a comma, so Done needs at least one
        // field before it to give a complete object.
        text_ += text_.empty() ? "{" : ",";
        text_ += JsonString(key) + ":" + std::string(json);
        return *this;
    }
    std::string Done() const { return text_ + "}"; }

private:
    std::string text_;
};

// Changing this prefix would change every unique id and the device identifier, and Home Assistant
// would take the entities for new ones.
std::string DeviceId(std::string_view node) { return "zek6418_" + std::string(node); }

// The fields both entities share: the device groups a node's entities in Home Assistant.
JsonObject EntityConfig(std::string_view name, std::string_view uniqueId,
                        std::string_view stateTopic, std::string_view node) {
    JsonObject config;
    config.Text("name", name)
        .Text("unique_id", uniqueId)
        .Text("state_topic", stateTopic)
        .Text("availability_topic", AvailabilityTopic(node));
    return config;
}

// Both configs embed this same object; the equal identifiers are what makes Home Assistant join
// them into one device.
std::string Device(std::string_view node) {
    return JsonObject()
        .Raw("identifiers", "[" + JsonString(DeviceId(node)) + "]")
        .Text("name", "ZEK6418 " + std::string(node))
        .Text("model", kProductName)
        .Done();
}

}  // namespace

std::string SensorUniqueId(std::string_view node, int sensor) {
    return DeviceId(node) + "_t" + std::to_string(sensor);
}

// For node "lab" and sensor 2 this gives zek6418_lab_t2_alarm, distinct from the temperature
// entity's zek6418_lab_t2.
std::string AlarmUniqueId(std::string_view node, int sensor) {
    return SensorUniqueId(node, sensor) + "_alarm";
}

std::string SensorDisplayName(std::string_view settingsName, int sensor) {
    return settingsName.empty() ? "T" + std::to_string(sensor) : std::string(settingsName);
}

std::string SensorDiscoveryConfig(std::string_view node, int sensor, std::string_view settingsName) {
    return EntityConfig(SensorDisplayName(settingsName, sensor), SensorUniqueId(node, sensor),
                        StateTopic(node, sensor), node)
        .Text("device_class", "temperature")
        .Text("state_class", "measurement")
        .Text("unit_of_measurement", "°C")
        .Number("suggested_display_precision", 1)
        .Number("expire_after", kExpireAfterSeconds)
        .Raw("device", Device(node))
        .Done();
}

// There is no expire_after here, unlike for the temperature: an alarm state is sent when set and
// after a connect, so long silence is normal.
std::string AlarmDiscoveryConfig(std::string_view node, int sensor, std::string_view settingsName) {
    return EntityConfig(SensorDisplayName(settingsName, sensor) + " alarm",
                        AlarmUniqueId(node, sensor), AlarmTopic(node, sensor), node)
        .Text("device_class", "problem")
        .Text("payload_on", kAlarmOn)
        .Text("payload_off", kAlarmOff)
        .Raw("device", Device(node))
        .Done();
}

}  // namespace zek::publish

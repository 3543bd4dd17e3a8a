// What goes into the messages: node names, readings, JSON texts and Home Assistant's configs.

#include <gtest/gtest.h>

#include "chart/comma_locale.h"
#include "publish/discovery_config.h"
#include "publish/json_text.h"
#include "publish/mqtt_topics.h"
#include "publish/node_name.h"
#include "publish/reading_text.h"
#include "json_reader.h"

namespace zek::publish {
namespace {

using test::JsonReader;
using test::JsonValue;

TEST(NodeName, KeepsOnlyLowercaseLettersDigitsAndUnderscores) {
    const std::pair<const char*, const char*> cases[] = {
        {"lab1", "lab1"},
        {"Lab-PC.local", "lab_pc_local"},
        {"pracownia_2", "pracownia_2"},
        {"zakład #3 / piętro", "zak_ad_3_pi_tro"},
        {"--x--", "_x_"},
        {"", "zek6418"},
        {"+/#", "_"},
    };
    for (const auto& [host, node] : cases) EXPECT_EQ(ReducedNodeName(host), node) << host;
    const std::string fromHost = DefaultNodeName();
    EXPECT_EQ(fromHost.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos);
    EXPECT_FALSE(fromHost.empty());
}

TEST(ReadingText, WritesADecimalPointWhateverTheLocale) {
    const std::pair<double, const char*> cases[] = {
        {21.5, "21.5"}, {20.0, "20.0"}, {-0.25, "-0.25"}, {-12.3, "-12.3"},
        {0.1, "0.1"},   {125.0, "125.0"}, {1e-7, "0.0000001"},
    };
    chart::test::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma installed";
    for (const auto& [value, text] : cases) EXPECT_EQ(ReadingText(value), text) << text;
}

TEST(JsonString, EscapesWhatJsonNeedsAndKeepsUtf8) {
    const std::pair<const char*, const char*> cases[] = {
        {"Piec", "\"Piec\""},
        {"Szklarnia \"B\"", "\"Szklarnia \\\"B\\\"\""},
        {"C:\\dane", "\"C:\\\\dane\""},
        {"a\nb\tc\r", "\"a\\nb\\tc\\r\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {"Chłodnia °C", "\"Chłodnia °C\""},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(JsonString(text), json);
        const std::optional<JsonValue> read = JsonReader::Read(JsonString(text));
        ASSERT_TRUE(read) << json;
        EXPECT_EQ(read->text, text);
    }
}

std::string TextField(const JsonValue& object, const char* key) {
    const JsonValue* field = object.Field(key);
    return field && field->kind == JsonValue::Kind::kString ? field->text : "<missing " + std::string(key) + ">";
}

double NumberField(const JsonValue& object, const char* key) {
    const JsonValue* field = object.Field(key);
    return field && field->kind == JsonValue::Kind::kNumber ? field->number : -1;
}

// The device every entity of a node names, so Home Assistant groups them.
void ExpectDevice(const JsonValue& config, const std::string& node) {
    const JsonValue* device = config.Field("device");
    ASSERT_TRUE(device && device->kind == JsonValue::Kind::kObject);
    const JsonValue* identifiers = device->Field("identifiers");
    ASSERT_TRUE(identifiers && identifiers->kind == JsonValue::Kind::kArray);
    ASSERT_EQ(identifiers->items.size(), 1u);
    EXPECT_EQ(identifiers->items[0].text, "zek6418_" + node);
    EXPECT_EQ(TextField(*device, "name"), "ZEK6418 " + node);
    EXPECT_EQ(TextField(*device, "model"), "ZEK6418");
}

TEST(DiscoveryConfig, SensorConfigHoldsEveryFieldHomeAssistantReads) {
    const std::pair<const char*, const char*> names[] = {
        {"", "T3"},
        {"Piec \"główny\" \\ 1", "Piec \"główny\" \\ 1"},
        {"wiersz\ndrugi", "wiersz\ndrugi"},
    };
    for (const auto& [settingsName, shown] : names) {
        const std::string text = SensorDiscoveryConfig("lab1", 3, settingsName);
        const std::optional<JsonValue> config = JsonReader::Read(text);
        ASSERT_TRUE(config) << text;
        EXPECT_EQ(TextField(*config, "name"), shown);
        EXPECT_EQ(TextField(*config, "unique_id"), "zek6418_lab1_t3");
        EXPECT_EQ(TextField(*config, "state_topic"), "zek6418/lab1/sensor3/state");
        EXPECT_EQ(TextField(*config, "availability_topic"), "zek6418/lab1/availability");
        EXPECT_EQ(TextField(*config, "device_class"), "temperature");
        EXPECT_EQ(TextField(*config, "state_class"), "measurement");
        EXPECT_EQ(TextField(*config, "unit_of_measurement"), "°C");
        EXPECT_EQ(NumberField(*config, "suggested_display_precision"), 1);
        EXPECT_EQ(NumberField(*config, "expire_after"), 60);
        ExpectDevice(*config, "lab1");
    }
    EXPECT_EQ(SensorDiscoveryTopic("lab1", 3), "homeassistant/sensor/zek6418_lab1_t3/config");
}

TEST(DiscoveryConfig, AlarmConfigIsAProblemBinarySensorOnTheAlarmTopic) {
    const std::string text = AlarmDiscoveryConfig("lab1", 8, "Zamrażarka");
    const std::optional<JsonValue> config = JsonReader::Read(text);
    ASSERT_TRUE(config) << text;
    EXPECT_EQ(TextField(*config, "name"), "Zamrażarka alarm");
    EXPECT_EQ(TextField(*config, "unique_id"), "zek6418_lab1_t8_alarm");
    EXPECT_EQ(TextField(*config, "state_topic"), "zek6418/lab1/sensor8/alarm");
    EXPECT_EQ(TextField(*config, "availability_topic"), "zek6418/lab1/availability");
    EXPECT_EQ(TextField(*config, "device_class"), "problem");
    EXPECT_EQ(TextField(*config, "payload_on"), "ON");
    EXPECT_EQ(TextField(*config, "payload_off"), "OFF");
    ExpectDevice(*config, "lab1");
    EXPECT_EQ(AlarmDiscoveryTopic("lab1", 8),
              "homeassistant/binary_sensor/zek6418_lab1_t8_alarm/config");
}

}  // namespace
}  // namespace zek::publish

#include "settings/settings.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "settings/utf8_text.h"

namespace zek::settings {
namespace {

constexpr std::string_view kWindowSection = "window";
constexpr std::string_view kFilesSection = "files";
constexpr std::string_view kMqttSection = "mqtt";

std::string SensorSection(std::size_t sensor) { return "sensor" + std::to_string(sensor + 1); }

// An integer in [lowest, highest], digits only; from_chars reads no locale.
std::optional<int> ReadInteger(std::string_view text, int lowest, int highest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

class Reader {
public:
    Reader(const IniDocument& document, std::vector<LineProblem>& problems)
        : document_(document), problems_(problems) {}

    void Integer(std::string_view section, std::string_view key, int lowest, int highest,
                 int& target) {
        const auto value = document_.Get(section, key);
        if (!value) return;
        if (const auto number = ReadInteger(value->text, lowest, highest)) {
            target = *number;
        } else {
            problems_.push_back({value->line, LineFault::kNotANumber});
        }
    }

    void Flag(std::string_view section, std::string_view key, bool& target) {
        int number = target ? 1 : 0;
        Integer(section, key, 0, 1, number);
        target = number == 1;
    }

    void Name(std::string_view section, std::string& target) {
        const auto value = document_.Get(section, "name");
        if (!value) return;
        if (Utf8Length(value->text) > measure::kMaxSensorNameLength) {
            problems_.push_back({value->line, LineFault::kNameTooLong});
        } else {
            target = std::string(value->text);
        }
    }

    void Text(std::string_view section, std::string_view key, std::string& target) {
        if (const auto value = document_.Get(section, key)) target = std::string(value->text);
    }

private:
    const IniDocument& document_;
    std::vector<LineProblem>& problems_;
};

std::string_view FlagText(bool on) { return on ? "1" : "0"; }

}  // namespace

Settings ReadSettings(const IniDocument& document, std::vector<LineProblem>& problems) {
    Settings settings;
    Reader read(document, problems);
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        const std::string section = SensorSection(sensor);
        read.Name(section, settings.names[sensor]);
        read.Flag(section, "shown", settings.shown[sensor]);
    }
    read.Integer(kWindowSection, "width", 1, kMaxWindowSide, settings.window.width);
    read.Integer(kWindowSection, "height", 1, kMaxWindowSide, settings.window.height);
    read.Flag(kWindowSection, "maximized", settings.window.maximized);
    read.Integer(kWindowSection, "page", 0, kLastPage, settings.window.page);
    read.Text(kFilesSection, "folder", settings.folder);
    read.Text(kMqttSection, "url", settings.mqtt.url);
    read.Text(kMqttSection, "cafile", settings.mqtt.caFile);
    read.Text(kMqttSection, "node", settings.mqtt.node);
    return settings;
}

void WriteSettings(const Settings& settings, IniDocument& document) {
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        const std::string section = SensorSection(sensor);
        document.Set(section, "name", settings.names[sensor]);
        document.Set(section, "shown", FlagText(settings.shown[sensor]));
    }
    // A window never sized keeps the program's own default: no size is written for it.
    if (settings.window.width > 0 && settings.window.height > 0) {
        document.Set(kWindowSection, "width", std::to_string(settings.window.width));
        document.Set(kWindowSection, "height", std::to_string(settings.window.height));
    }
    document.Set(kWindowSection, "maximized", FlagText(settings.window.maximized));
    document.Set(kWindowSection, "page", std::to_string(settings.window.page));
    document.Set(kFilesSection, "folder", settings.folder);
}

}  // namespace zek::settings

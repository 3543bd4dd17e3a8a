/*
 * Formats a record of readings as InfluxDB lines: InfluxRecord picks the sensors that have a
 * finite value, and InfluxLine writes each with its tags escaped by LineProtocolTag.
 */
#include "publish/line_protocol.h"

#include <cmath>

#include "publish/reading_text.h"

namespace zek::publish {

std::string LineProtocolTag(std::string_view text) {
    std::string tag;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = ' ';
        if (c == ',' || c == '=' || c == ' ' || c == '\\') tag += '\\';
        tag += c;
    }
    return tag;
}

std::string InfluxLine(std::string_view node, int sensor, std::string_view name, double value,
                       std::chrono::system_clock::time_point received) {
    std::string line = "zek6418,node=" + LineProtocolTag(node) + ",sensor=" + std::to_string(sensor);
    if (!name.empty()) line += ",name=" + LineProtocolTag(name);
    // The cast fixes the unit at nanoseconds, whatever the tick of the platform's system clock.
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(received.time_since_epoch()).count();
    return line + " temperature=" + ReadingText(value) + " " + std::to_string(nanoseconds) + "\n";
}

std::string InfluxRecord(std::string_view node, const std::vector<std::string>& names,
                         const std::vector<std::optional<double>>& values,
                         std::chrono::system_clock::time_point received) {
    std::string lines;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Skipping does not renumber: with values 21.5, none and 19.0 the lines are for sensors 1
        // and 3, both with the same timestamp.
        if (!values[i] || !std::isfinite(*values[i])) continue;
        const std::string_view name = i < names.size() ? std::string_view(names[i]) : "";
        lines += InfluxLine(node, static_cast<int>(i + 1), name, *values[i], received);
    }
    return lines;
}

}  // namespace zek::publish

#pragma once
// Readings as InfluxDB line protocol, one line per sensor with a number, for Telegraf's
// inputs.execd (data format "influx") reading the logger's standard output.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zek::publish {

// `text` as a tag key or value: comma, equals sign, space and backslash escaped with a
// backslash. A line break cannot stand in a line, so each control character becomes an
// (escaped) space.
std::string LineProtocolTag(std::string_view text);

// zek6418,node=<node>,sensor=<k>[,name=<name>] temperature=<value> <ns since the epoch>\n
// `name` empty leaves the name tag out (an empty tag value is not allowed). `value` finite.
std::string InfluxLine(std::string_view node, int sensor, std::string_view name, double value,
                       std::chrono::system_clock::time_point received);

// The lines of one record: sensor k is values[k - 1], names[k - 1] its name from the settings
// (missing or empty: none); sensors without a number give no line.
std::string InfluxRecord(std::string_view node, const std::vector<std::string>& names,
                         const std::vector<std::optional<double>>& values,
                         std::chrono::system_clock::time_point received);

}  // namespace zek::publish

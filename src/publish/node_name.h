#pragma once
// The name of this thermometer in topics and identifiers: only [a-z0-9_], so it can stand in
// an MQTT topic level, a Home Assistant unique_id and an InfluxDB tag without escaping.

#include <string>
#include <string_view>

namespace zek::publish {

// Letters lowercased, digits kept, each run of anything else one "_"; "zek6418" when nothing
// is left. "Lab-PC.local" gives "lab_pc_local".
std::string ReducedNodeName(std::string_view text);

// This computer's host name, reduced.
std::string DefaultNodeName();

}  // namespace zek::publish

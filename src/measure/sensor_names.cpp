/*
 * Builds sensor texts: index 0 gives "T1", and an empty name leaves out the separator as well.
 */
#include "measure/sensor_names.h"

namespace zek::measure {

std::string SensorTag(std::size_t sensor) { return "T" + std::to_string(sensor + 1); }

std::string WithName(std::string_view base, std::string_view separator, std::string_view name) {
    std::string text(base);
    if (!name.empty()) {
        text += separator;
        text += name;
    }
    return text;
}

}  // namespace zek::measure

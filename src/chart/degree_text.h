#pragma once

#include <string>

namespace zek::chart {

// `degrees` with one decimal and a "." whatever the locale («-1.7»). A value that rounds to
// zero shows as «0.0», never «-0.0».
std::string FormatDegrees(double degrees);

}  // namespace zek::chart

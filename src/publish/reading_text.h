#pragma once
// A temperature as text for the broker and the line protocol: always a decimal point, whatever
// the desktop's locale writes, and no digit lost.

#include <string>

namespace zek::publish {

// The shortest text that reads back as `value`, with at least one digit after the point:
// 21.5 gives "21.5", 20 gives "20.0", -0.25 gives "-0.25". `value` must be finite.
std::string ReadingText(double value);

}  // namespace zek::publish

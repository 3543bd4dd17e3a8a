#pragma once

#include <string>

namespace zek::alarm {

// A temperature or limit for people: the shortest decimals that read back as the same number,
// at least one of them ("8.0", "9.4", "2.25"), and zero without a sign; `decimalMark` between
// the whole and the decimals ("." in the status line, "," in the events file).
std::string DecimalText(double value, char decimalMark);

}  // namespace zek::alarm

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zek::alarm {

// A temperature or limit for people: the shortest decimals that read back as the same number,
// at least one of them ("8.0", "9.4", "2.25"), and zero without a sign; `decimalMark` between
// the whole and the decimals ("." in the status line, "," in the events file).
std::string DecimalText(double value, char decimalMark);

// A finite number as a file holds it: an optional '-', digits and an optional decimal point
// with digits, nothing else, whatever the desktop's locale. None for anything else.
std::optional<double> ReadDecimal(std::string_view text);

// A number as a user types it: as ReadDecimal, with a comma or a point as the decimal mark and
// blanks around it allowed.
std::optional<double> ReadTypedNumber(std::string_view text);

}  // namespace zek::alarm

#pragma once

#include <optional>
#include <string_view>

namespace zek::chart {

// The temperature that a cell text gives for a sensor label, or nothing.
//
// The value is the text after the label's first occurrence. White space
// before it is skipped, and a sign standing apart from its digits («- 12.5»)
// is joined to them. The number is read the way C strtod reads it, with "."
// as the decimal point in every locale, and whatever follows it (the unit)
// is ignored. A text that reads as zero counts only when it begins with the
// digit "0", so a lone sign, a row of dashes or a signed zero gives nothing.
//
// The cell text is taken as raw bytes; it need not end with a NUL.
std::optional<double> ReadCellValue(std::string_view cellText, std::string_view label);

// The same reading for the text that follows a label's first occurrence,
// for a caller that has already found the label.
std::optional<double> ReadValueText(std::string_view valueText);

}  // namespace zek::chart

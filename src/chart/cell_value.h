#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zek::chart {

// The chart reads only a cell's first kReadableCellBytes bytes, as though the
// cell ended there: a label that starts later is not found, and a number that
// runs on past them is read up to there. So a cell that a hand-made file
// grew to megabytes costs no more than a short one. The thermometer's fields
// are at most 19 bytes, and a whole record that an edit joined into one cell
// under 200, so no cell that the device or a sane file holds comes near it.
inline constexpr std::size_t kReadableCellBytes = 4096;

// The part of a cell text the chart reads.
inline std::string_view ReadablePart(std::string_view cellText) {
    return cellText.substr(0, kReadableCellBytes);
}

// The temperature that a cell text gives for a sensor label, or nothing.
//
// The value is the text after the label's first occurrence. White space
// before it is skipped, and a sign standing apart from its digits («- 12.5»)
// is joined to them. The number is read the way C strtod reads it, with "."
// as the decimal point in every locale, and whatever follows it (the unit)
// is ignored. Only a text that does not read as a number (a lone sign, a row
// of dashes, a word) gives nothing; every zero («+ 0.0», «-0.0», «0.0») is 0.
//
// The cell text is taken as raw bytes; it need not end with a NUL. Only its
// readable part is looked at.
std::optional<double> ReadCellValue(std::string_view cellText, std::string_view label);

// The same reading for the text that follows a label's first occurrence,
// for a caller that has already found the label in a cell's readable part;
// a longer text is read up to kReadableCellBytes.
std::optional<double> ReadValueText(std::string_view valueText);

}  // namespace zek::chart

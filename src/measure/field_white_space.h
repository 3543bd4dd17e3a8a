#pragma once

#include <string_view>

namespace zek::measure {

// The C white space. The thermometer never sends it at either end of a field, so it is
// dropped there: after a field cut from a record, and around each piece of a measurement
// file, where a hand edit may have put line breaks or blanks between the cells. A byte of
// 0x80 or above is a character of the device's code page, never white space.
inline constexpr std::string_view kFieldWhiteSpace = " \t\n\v\f\r";

inline std::string_view TrimTrailingWhiteSpace(std::string_view text) {
    const auto last = text.find_last_not_of(kFieldWhiteSpace);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

inline std::string_view TrimWhiteSpace(std::string_view text) {
    const auto first = text.find_first_not_of(kFieldWhiteSpace);
    return TrimTrailingWhiteSpace(
        text.substr(first == std::string_view::npos ? text.size() : first));
}

}  // namespace zek::measure

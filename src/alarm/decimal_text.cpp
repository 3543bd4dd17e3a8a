#include "alarm/decimal_text.h"

#include <array>
#include <charconv>

namespace zek::alarm {

std::string DecimalText(double value, char decimalMark) {
    if (value == 0) value = 0;  // "- 0.0" from the thermometer reads as -0
    // The longest fixed form of a double, "-0.000…5" of the smallest one with its 323 zeros
    // after the point, fits.
    std::array<char, 384> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                       std::chars_format::fixed);
    std::string text(digits.data(), written.ptr);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        text += decimalMark;
        text += '0';
    } else {
        text[point] = decimalMark;
    }
    return text;
}

}  // namespace zek::alarm

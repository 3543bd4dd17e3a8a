#include "alarm/decimal_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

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

std::optional<double> ReadDecimal(std::string_view text) {
    // from_chars would also take "inf", "nan" and a lone point's neighbours; a digit must
    // start the number and end it.
    const std::string_view magnitude = text.substr(!text.empty() && text.front() == '-');
    if (magnitude.empty() || !std::isdigit(static_cast<unsigned char>(magnitude.front())) ||
        !std::isdigit(static_cast<unsigned char>(magnitude.back()))) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ReadTypedNumber(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    std::string number(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
    if (const std::size_t comma = number.find(','); comma != std::string::npos) {
        number[comma] = '.';
    }
    return ReadDecimal(number);
}

}  // namespace zek::alarm

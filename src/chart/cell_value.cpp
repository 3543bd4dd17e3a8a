#include "chart/cell_value.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "chart/classic_locale.h"
#include "chart/sensor_labels.h"

namespace zek::chart {
namespace {

// The C white space; bytes of 127 and above are never white space, whatever
// the locale says.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSign(char c) { return c == '+' || c == '-'; }

// strtod stops at the first character outside this set (decimal, hex,
// "inf" and "nan(chars)" forms included), so nothing after it needs copying.
bool MayContinueNumber(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           IsSign(c) || c == '_' || c == '(' || c == ')';
}

// The value text after white space and sign clean-up: the sign, when there
// was one, directly followed by `body`.
struct ValueText {
    char sign = '\0';
    std::string_view body;
};

ValueText CleanValueText(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kWhiteSpace);
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);
    if (text.empty() || !IsSign(text.front())) {
        return {'\0', text};
    }
    // Whatever stands between the sign and the first digit goes: «- 12.5»
    // and «-.5» become «-12.5» and «-5»; a sign with no digit stays alone.
    std::size_t firstDigit = 1;
    while (firstDigit < text.size() && !IsDigit(text[firstDigit])) {
        ++firstDigit;
    }
    return {text.front(), text.substr(firstDigit)};
}

// A plain decimal of at most 15 digits is an exact integer divided by an exact power of ten,
// and one correctly rounded division gives exactly what strtod gives (Clinger's fast path).
// Nothing for any other form (an exponent, a hex number, too many digits): strtod reads those.
// `digits` may go on past the number.
std::optional<double> ReadShortDecimal(std::string_view digits, char sign) {
    constexpr int kMaxExactDigits = 15;
    constexpr std::array<double, kMaxExactDigits + 1> kPowersOfTen = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t mantissa = 0;
    int digitCount = 0;
    int decimals = 0;
    bool point = false;
    std::size_t at = 0;
    for (; at < digits.size(); ++at) {
        const char c = digits[at];
        if (IsDigit(c)) {
            if (++digitCount > kMaxExactDigits) {
                return std::nullopt;
            }
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const bool mayContinue = at < digits.size() && (digits[at] == 'e' || digits[at] == 'E' ||
                                                    digits[at] == 'x' || digits[at] == 'X');
    if (digitCount == 0 || mayContinue) {
        return std::nullopt;
    }
    const double magnitude =
        static_cast<double>(mantissa) / kPowersOfTen[static_cast<std::size_t>(decimals)];
    return sign == '-' ? -magnitude : magnitude;
}

// The number at the start of the value text; nothing when no number stands there.
std::optional<double> ReadLeadingNumber(const ValueText& value) {
    // A plain decimal ends before anything strtod would read on, so the whole body will do.
    if (const std::optional<double> decimal = ReadShortDecimal(value.body, value.sign)) {
        return decimal;
    }
    std::size_t length = 0;
    while (length < value.body.size() && MayContinueNumber(value.body[length])) {
        ++length;
    }
    const std::string_view digits = value.body.substr(0, length);

    // strtod needs a NUL-terminated copy. The value text is never longer than
    // a readable part, so the copy always fits on the stack.
    std::array<char, 1 + kReadableCellBytes + 1> copy;  // sign, digits, NUL
    char* end = copy.data();
    if (value.sign != '\0') {
        *end++ = value.sign;
    }
    end += digits.copy(end, digits.size());
    *end = '\0';
    char* numberEnd = nullptr;
    const double number = strtod_l(copy.data(), &numberEnd, ClassicLocale());
    if (numberEnd == copy.data()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<double> ReadCellValue(std::string_view cellText, std::string_view label) {
    cellText = ReadablePart(cellText);
    const std::size_t labelStart = cellText.find(label);
    if (labelStart == std::string_view::npos) {
        return std::nullopt;
    }
    return ReadValueText(
        cellText.substr(std::min(labelStart + kSensorLabelLength, cellText.size())));
}

std::optional<double> ReadValueText(std::string_view valueText) {
    const std::optional<double> number = ReadLeadingNumber(CleanValueText(ReadablePart(valueText)));
    // "-0.0" is the same temperature as "+ 0.0": one zero, with no sign to show.
    if (number && *number == 0.0) {
        return 0.0;
    }
    return number;
}

}  // namespace zek::chart

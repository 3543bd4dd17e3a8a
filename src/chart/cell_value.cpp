#include "chart/cell_value.h"

#include <stdlib.h>

#include <algorithm>
#include <array>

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

    char FirstChar() const {
        if (sign != '\0') {
            return sign;
        }
        return body.empty() ? '\0' : body.front();
    }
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

double ReadLeadingNumber(const ValueText& value) {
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
    return strtod_l(copy.data(), nullptr, ClassicLocale());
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
    const ValueText value = CleanValueText(ReadablePart(valueText));
    const double number = ReadLeadingNumber(value);
    // A text that is not a number reads as zero too; only a written "0..." is a real zero.
    if (number == 0.0 && value.FirstChar() != '0') {
        return std::nullopt;
    }
    return number;
}

}  // namespace zek::chart

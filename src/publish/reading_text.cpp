#include "publish/reading_text.h"

#include <charconv>

namespace zek::publish {

std::string ReadingText(double value) {
    // to_chars never looks at the locale; fixed notation keeps exponents out of the payload.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

}  // namespace zek::publish

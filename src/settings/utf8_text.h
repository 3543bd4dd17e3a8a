#pragma once

#include <cstddef>
#include <string_view>

namespace zek::settings {

// Whether `text` is well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// How many characters a well-formed UTF-8 text holds.
std::size_t Utf8Length(std::string_view text);

}  // namespace zek::settings

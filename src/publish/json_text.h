#pragma once
// Texts written into JSON documents (Home Assistant's discovery configs).

#include <string>
#include <string_view>

namespace zek::publish {

// `text` as a JSON string with its quotes: '"' and '\' escaped, control characters as \n, \t,
// ... or \u00XX, every other byte (UTF-8 included) kept as it is.
std::string JsonString(std::string_view text);

}  // namespace zek::publish

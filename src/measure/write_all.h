#pragma once

#include <cstddef>
#include <string_view>

namespace zek::measure {

// Writes every byte to the descriptor, again after a partial write or an interrupt; false
// with errno set on the first failure. `written` counts the bytes that reached the file, also
// on a failure.
bool WriteAll(int fd, std::string_view bytes, std::size_t& written);
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zek::measure

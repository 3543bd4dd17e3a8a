/*
 * Loops over write until all bytes are taken: if 4 of 10 go first, the next call starts at offset
 * 4 with 6 left. Empty input succeeds without a call.
 */
#include "measure/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace zek::measure {

bool WriteAll(int fd, std::string_view bytes, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    return WriteAll(fd, bytes, written);
}

}  // namespace zek::measure

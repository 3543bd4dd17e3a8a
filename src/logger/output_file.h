#pragma once
// The --output measurement file: every record is appended to it in the measurement file's
// format, so the window loads it. An existing file is continued, a new one is made with mode
// 0644 (less as the umask says).

#include <string>
#include <string_view>

namespace zek::logger {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens `path` for appending; the errno when it cannot be.
    int Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // Appends the bytes whole; the errno of a failure, 0 when written.
    int Append(std::string_view bytes);

private:
    int fd_ = -1;
};

}  // namespace zek::logger

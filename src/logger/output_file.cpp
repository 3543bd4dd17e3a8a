#include "logger/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "measure/write_all.h"

namespace zek::logger {
namespace {

constexpr mode_t kNewFileMode = 0644;

}  // namespace

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

int OutputFile::Open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, kNewFileMode);
    return fd_ >= 0 ? 0 : errno;
}

int OutputFile::Append(std::string_view bytes) {
    return measure::WriteAll(fd_, bytes) ? 0 : errno;
}

}  // namespace zek::logger

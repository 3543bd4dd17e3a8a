/*
 * Sets up a journal writer whose create hook opens one fixed path, whatever name and time it is
 * given.
 */
#include "logger/output_file.h"

#include <fcntl.h>

#include <cerrno>

namespace zek::logger {
namespace {

constexpr mode_t kNewFileMode = 0644;

}  // namespace

measure::CreatedJournal OpenForAppending(const std::string& path) {
    measure::CreatedJournal opened;
    opened.path = path;
    // O_NOCTTY keeps a terminal given as the path from becoming the controlling one.
    opened.fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY,
                       kNewFileMode);
    // errno is taken before another call can change it.
    if (!opened.ok()) opened.systemError = errno;
    return opened;
}

std::unique_ptr<measure::JournalWriter> OutputWriter(const std::string& path) {
    measure::JournalFiles files;
    files.create = [path](const std::string&, std::time_t) { return OpenForAppending(path); };
    files.recordEnd = [](const std::string&) {};
    return std::make_unique<measure::JournalWriter>(measure::JournalWriterLimits{}, files);
}

}  // namespace zek::logger

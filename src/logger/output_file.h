#pragma once
// The --output measurement file: every record is appended to it in the measurement file's
// format, so the window loads it. An existing file is continued, a new one is made with mode
// 0644 (less as the umask says). A journal writer thread of its own writes it, so a slow or
// stalled disk never holds up the receiving.

#include <memory>
#include <string>

#include "measure/journal_file.h"
#include "measure/journal_writer.h"

namespace zek::logger {

// Opens `path` for appending, made when missing.
measure::CreatedJournal OpenForAppending(const std::string& path);

// A writer whose one file is `path`, appended to; its end leaves no marker.
std::unique_ptr<measure::JournalWriter> OutputWriter(const std::string& path);

}  // namespace zek::logger

#pragma once

#include <string>
#include <string_view>

namespace zek::measure {

enum class ReadStatus {
    Ok,
    CannotOpen,  // missing, not readable, or not a regular file
    ReadError,
    Empty,
};

struct ReadResult {
    ReadStatus status = ReadStatus::CannotOpen;
    std::string bytes;
    int systemError = 0;  // errno of the failure, 0 otherwise
};

// Reads a whole regular file into memory. Anything else (a directory, a
// device, a pipe) is refused, since reading it could never end.
ReadResult ReadWholeFile(const std::string& path);

enum class WriteStage {
    None,             // written
    CreateTemporary,  // the folder is missing or not writable
    Write,
    Sync,
    Replace,  // the temporary file could not take the target's place
};

struct WriteResult {
    WriteStage failedStage = WriteStage::None;
    int systemError = 0;  // errno of the failure, 0 otherwise
    bool ok() const { return failedStage == WriteStage::None; }
};

// Replaces the file at `path` with `bytes`, or creates it with mode
// 0666 & ~umask. The bytes go to a temporary file in the same folder, which
// is synced and then renamed over the target, so a failure at any stage
// leaves a file already at `path` as it was. An existing file keeps its mode;
// when `path` is a symbolic link, the file it points to is replaced.
WriteResult WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace zek::measure

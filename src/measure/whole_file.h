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
    Open,             // the target itself could not be opened for writing
    Reserve,          // no room for the new contents; nothing was written
    Write,
    Sync,
    Replace,  // the temporary file could not take the target's place
};

struct WriteResult {
    WriteStage failedStage = WriteStage::None;
    int systemError = 0;  // errno of the failure, 0 otherwise
    // The failure came after the target's own bytes began to change: its earlier contents
    // are no longer whole.
    bool earlierContentsLost = false;
    bool ok() const { return failedStage == WriteStage::None; }
};

// Replaces the file at `path` with `bytes`, or creates it with mode 0666 & ~umask.
//
// A new file, or the saving user's own regular file with a single name in a folder the
// user may write, is replaced whole: the bytes go to a private temporary file (mode 0600,
// an unpredictable name) in the same folder, which takes the target's mode and is synced
// only once written, and is then renamed over the target. A failure leaves the target as
// it was.
//
// Any other regular file (another user's, one with more names, one in a folder the user
// may not write) is written in place, so its owner, group, mode and other names stay: the
// room for the new contents is reserved first, so a full disk fails before the old
// contents are touched; then the bytes are written, the file cut to their length and
// synced. A failure after the first byte reports earlierContentsLost.
//
// Anything but a regular file is refused. When `path` is a symbolic link, the file it
// points to is the one replaced or written.
WriteResult WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace zek::measure

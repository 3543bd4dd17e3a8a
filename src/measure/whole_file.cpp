#include "measure/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <utility>

#include "measure/write_all.h"

namespace zek::measure {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // less the umask
constexpr mode_t kPermissionBits = 07777;
constexpr std::size_t kMinGrowth = 64 * 1024;
constexpr const char* kTemporarySuffix = ".XXXXXX";  // mkostemp fills in the X's at random
constexpr const char* kUmaskField = "Umask:";

// Owns a descriptor; Close() lets a writer see the result of the last close.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

ReadResult Failed(ReadStatus status, int error) {
    ReadResult result;
    result.status = status;
    result.systemError = error;
    return result;
}

int NotRegularFileError(mode_t mode) { return S_ISDIR(mode) ? EISDIR : EINVAL; }

// Reads to the end of file, however long the file has become meanwhile.
ReadResult ReadOpenFile(int fd, std::size_t expectedSize) {
    ReadResult result;
    // One byte beyond the expected size lets the end of file show without growing the buffer.
    result.bytes.resize(expectedSize + 1);
    std::size_t filled = 0;
    while (true) {
        if (filled == result.bytes.size()) {
            result.bytes.resize(result.bytes.size() + std::max(kMinGrowth, result.bytes.size()));
        }
        const ssize_t count =
            ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR) continue;
            return Failed(ReadStatus::ReadError, errno);
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    result.bytes.resize(filled);
    result.status = filled == 0 ? ReadStatus::Empty : ReadStatus::Ok;
    return result;
}

// A new private file (mode 0600) beside the target, under a name nobody can guess, so
// nobody can open it while it fills, nor block it with a name planted in advance; `path`
// receives its name.
Descriptor CreateTemporaryBeside(const fs::path& target, fs::path& path) {
    std::string name =
        (target.parent_path() / ("." + target.filename().string() + kTemporarySuffix)).string();
    Descriptor file(::mkostemp(name.data(), O_CLOEXEC));
    path = name;
    return file;
}

// The process's umask, read without setting it: setting it, even for a moment, would give
// a file another thread creates meanwhile the wrong mode.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == kUmaskField) {
            std::string octal;
            status >> octal;
            return static_cast<mode_t>(std::strtoul(octal.c_str(), nullptr, 8));
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Makes the rename itself durable. The new file is already in place when this
// runs, so a failure here changes nothing the caller could act on.
void SyncFolder(const fs::path& folder) {
    Descriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path) {
    // Looked at before opening, so that a device node is never opened.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Failed(ReadStatus::CannotOpen, errno);
    if (!S_ISREG(info.st_mode))
        return Failed(ReadStatus::CannotOpen, NotRegularFileError(info.st_mode));
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) return Failed(ReadStatus::CannotOpen, errno);
    // Looked at again: the path may have been replaced in between.
    if (::fstat(file.get(), &info) != 0) return Failed(ReadStatus::ReadError, errno);
    if (!S_ISREG(info.st_mode))
        return Failed(ReadStatus::CannotOpen, NotRegularFileError(info.st_mode));
    try {
        return ReadOpenFile(file.get(), static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        return Failed(ReadStatus::ReadError, ENOMEM);
    }
}

namespace {

std::string FolderName(const fs::path& target) {
    return target.parent_path().empty() ? "." : target.parent_path().string();
}

// A rename would give the target a new owner, break its other names, or be refused by its
// folder in all other cases.
bool MayReplaceByRename(const struct stat& existing, const fs::path& target) {
    return existing.st_nlink == 1 && existing.st_uid == ::geteuid() &&
           ::faccessat(AT_FDCWD, FolderName(target).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

struct RenameOutcome {
    WriteResult result;
    bool groupRefused = false;  // the new file cannot take the target's group: nothing done
};

// `existing`: the target's status, null when there is no target yet.
RenameOutcome ReplaceByRename(const fs::path& target, const struct stat* existing,
                              std::string_view bytes) {
    fs::path temporary;
    Descriptor file = CreateTemporaryBeside(target, temporary);
    if (!file.valid()) return {{WriteStage::CreateTemporary, errno}};
    const auto abandon = [&temporary](WriteStage stage, int error) {
        ::unlink(temporary.c_str());
        return RenameOutcome{{stage, error}};
    };

    // A folder can hand its group to new files (set-group-ID), so the group is set as well.
    if (existing && ::fchown(file.get(), static_cast<uid_t>(-1), existing->st_gid) != 0) {
        RenameOutcome refused = abandon(WriteStage::CreateTemporary, errno);
        refused.groupRefused = true;
        return refused;
    }
    std::size_t written = 0;
    if (!WriteAll(file.get(), bytes, written)) return abandon(WriteStage::Write, errno);
    const mode_t mode =
        existing ? existing->st_mode & kPermissionBits : kNewFileMode & ~CurrentUmask();
    if (::fchmod(file.get(), mode) != 0) return abandon(WriteStage::Write, errno);
    if (::fsync(file.get()) != 0) return abandon(WriteStage::Sync, errno);
    if (file.Close() != 0) return abandon(WriteStage::Write, errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return abandon(WriteStage::Replace, errno);
    SyncFolder(target.parent_path());
    return {};
}

WriteResult WriteInPlace(const fs::path& target, std::string_view bytes) {
    // The path was resolved before, so a link put in its place meanwhile is refused.
    Descriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid()) return {WriteStage::Open, errno};
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return {WriteStage::Open, errno};
    if (!S_ISREG(info.st_mode)) return {WriteStage::Open, NotRegularFileError(info.st_mode)};
    if (!bytes.empty()) {
        const int reserved = ::posix_fallocate(file.get(), 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0) return {WriteStage::Reserve, reserved};
    }
    const auto lost = [](WriteStage stage, int error) { return WriteResult{stage, error, true}; };
    std::size_t written = 0;
    if (!WriteAll(file.get(), bytes, written)) {
        const int error = errno;
        return written == 0 ? WriteResult{WriteStage::Write, error}
                            : lost(WriteStage::Write, error);
    }
    if (::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0)
        return lost(WriteStage::Write, errno);
    if (::fsync(file.get()) != 0) return lost(WriteStage::Sync, errno);
    if (file.Close() != 0) return lost(WriteStage::Write, errno);
    return {};
}

}  // namespace

WriteResult WriteFileReplacing(const std::string& path, std::string_view bytes) {
    fs::path target(path);
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0) {
        return ReplaceByRename(target, nullptr, bytes).result;
    }
    if (!S_ISREG(existing.st_mode)) {
        return {WriteStage::Replace, NotRegularFileError(existing.st_mode)};
    }
    std::error_code error;
    fs::path resolved = fs::canonical(target, error);
    if (!error) target = std::move(resolved);

    if (MayReplaceByRename(existing, target)) {
        RenameOutcome replaced = ReplaceByRename(target, &existing, bytes);
        if (!replaced.groupRefused) return replaced.result;
    }
    return WriteInPlace(target, bytes);
}

}  // namespace zek::measure

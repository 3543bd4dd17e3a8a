#include "measure/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <new>
#include <utility>

#include "measure/write_all.h"

namespace zek::measure {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // the umask is applied by open()
constexpr mode_t kPermissionBits = 07777;
constexpr std::size_t kMinGrowth = 64 * 1024;
constexpr int kTemporaryNameAttempts = 100;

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

// A new file next to the target, open for writing; `path` receives its name.
Descriptor CreateTemporaryBeside(const fs::path& target, fs::path& path) {
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        path = target.parent_path() /
               ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                std::to_string(sequence++) + ".tmp");
        Descriptor file(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
        if (file.valid() || errno != EEXIST) return file;
    }
    return Descriptor(-1);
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

WriteResult WriteFileReplacing(const std::string& path, std::string_view bytes) {
    fs::path target(path);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists) {
        std::error_code error;
        fs::path resolved = fs::canonical(target, error);
        if (!error) target = std::move(resolved);
    }

    fs::path temporary;
    Descriptor file = CreateTemporaryBeside(target, temporary);
    if (!file.valid()) return {WriteStage::CreateTemporary, errno};
    const auto abandon = [&temporary](WriteStage stage, int error) {
        ::unlink(temporary.c_str());
        return WriteResult{stage, error};
    };

    if (exists && S_ISREG(existing.st_mode) &&
        ::fchmod(file.get(), existing.st_mode & kPermissionBits) != 0) {
        return abandon(WriteStage::CreateTemporary, errno);
    }
    if (!WriteAll(file.get(), bytes)) return abandon(WriteStage::Write, errno);
    if (::fsync(file.get()) != 0) return abandon(WriteStage::Sync, errno);
    if (file.Close() != 0) return abandon(WriteStage::Write, errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return abandon(WriteStage::Replace, errno);
    SyncFolder(target.parent_path());
    return {};
}

}  // namespace zek::measure

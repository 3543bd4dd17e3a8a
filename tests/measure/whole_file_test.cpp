#include "measure/whole_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "temp_folder.h"

namespace zek::measure::test {
namespace {

namespace fs = std::filesystem;

std::string AllByteValues() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    return bytes;
}

mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sets the umask for one test and puts the old one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

// Limits the size of files this process may write, so a write fails even for
// root; the signal the kernel sends on the excess is ignored meanwhile.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

class WholeFile : public TempFolder {};

TEST_F(WholeFile, ReadsEveryByteOfARegularFile) {
    const std::string bytes = AllByteValues() + AllByteValues();
    WriteBytes(PathOf("a.txt"), bytes);
    const ReadResult read = ReadWholeFile(PathOf("a.txt"));
    EXPECT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.bytes, bytes);
}

TEST_F(WholeFile, ReadOutcomes) {
    WriteBytes(PathOf("empty.txt"), "");
    fs::create_directory(PathOf("folder"));
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        ReadStatus status;
    } cases[] = {
        {PathOf("empty.txt"), ReadStatus::Empty},
        {PathOf("missing.txt"), ReadStatus::CannotOpen},
        {PathOf("folder"), ReadStatus::CannotOpen},
        {PathOf("fifo"), ReadStatus::CannotOpen},  // reading it could wait forever
        {"/dev/zero", ReadStatus::CannotOpen},     // reading it would never end
    };
    for (const auto& given : cases) {
        const ReadResult read = ReadWholeFile(given.path);
        EXPECT_EQ(read.status, given.status) << given.path;
        EXPECT_TRUE(read.bytes.empty()) << given.path;
        EXPECT_EQ(read.systemError != 0, given.status == ReadStatus::CannotOpen) << given.path;
    }
}

TEST_F(WholeFile, ReadsAFileWhoseSizeIsNotKnownBeforehand) {
    const ReadResult read = ReadWholeFile("/proc/self/status");
    EXPECT_EQ(read.status, ReadStatus::Ok);
    EXPECT_NE(read.bytes.find("Pid:"), std::string::npos);
}

TEST_F(WholeFile, CreatesANewFileWithTheUmaskApplied) {
    const ScopedUmask umask(027);
    const WriteResult written = WriteFileReplacing(PathOf("new.txt"), AllByteValues());
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(ReadBytes(PathOf("new.txt")), AllByteValues());
    EXPECT_EQ(PermissionsOf(PathOf("new.txt")), 0640u);
    EXPECT_EQ(Entries(), std::set<std::string>{"new.txt"});
}

TEST_F(WholeFile, ReplacesAnExistingFileKeepingItsMode) {
    WriteBytes(PathOf("old.txt"), "a much longer earlier content;");
    ASSERT_EQ(::chmod(PathOf("old.txt").c_str(), 0604), 0);
    ASSERT_TRUE(WriteFileReplacing(PathOf("old.txt"), "N:1;").ok());
    EXPECT_EQ(ReadBytes(PathOf("old.txt")), "N:1;");
    EXPECT_EQ(PermissionsOf(PathOf("old.txt")), 0604u);
    EXPECT_EQ(Entries(), std::set<std::string>{"old.txt"});
}

TEST_F(WholeFile, WritesThroughASymbolicLink) {
    fs::create_directory(PathOf("data"));
    WriteBytes(PathOf("data/real.txt"), "old;");
    fs::create_symlink("data/real.txt", PathOf("link.txt"));
    ASSERT_TRUE(WriteFileReplacing(PathOf("link.txt"), "new;").ok());
    EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
    EXPECT_EQ(ReadBytes(PathOf("data/real.txt")), "new;");
}

TEST_F(WholeFile, FailedWriteLeavesTheEarlierFileAndNoTemporary) {
    WriteBytes(PathOf("kept.txt"), "earlier;");
    fs::create_directory(PathOf("folder"));
    WriteBytes(PathOf("folder/inside.txt"), "inside;");
    const std::string bigger(64 * 1024, 'x');

    {
        const ScopedFileSizeLimit limit(1024);
        const WriteResult written = WriteFileReplacing(PathOf("kept.txt"), bigger);
        EXPECT_EQ(written.failedStage, WriteStage::Write);
        EXPECT_EQ(written.systemError, EFBIG);
    }
    EXPECT_EQ(ReadBytes(PathOf("kept.txt")), "earlier;");

    const WriteResult intoFolder = WriteFileReplacing(PathOf("folder"), bigger);
    EXPECT_EQ(intoFolder.failedStage, WriteStage::Replace);
    EXPECT_EQ(ReadBytes(PathOf("folder/inside.txt")), "inside;");

    const WriteResult missingFolder = WriteFileReplacing(PathOf("missing/new.txt"), bigger);
    EXPECT_EQ(missingFolder.failedStage, WriteStage::CreateTemporary);
    EXPECT_EQ(missingFolder.systemError, ENOENT);

    const WriteResult procFile = WriteFileReplacing("/proc/self/comm", bigger);
    EXPECT_FALSE(procFile.ok());

    EXPECT_EQ(Entries(), (std::set<std::string>{"kept.txt", "folder"}));
    EXPECT_EQ(fs::exists(PathOf("folder/inside.txt")), true);
}

}  // namespace
}  // namespace zek::measure::test

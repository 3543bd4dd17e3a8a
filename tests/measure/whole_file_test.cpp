#include "measure/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "case_name.h"
#include "support/scoped_tmpfs.h"
#include "support/test_user.h"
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

// The disk of the full-disk cases.
constexpr std::size_t kSmallDiskSize = 64 * 1024;
constexpr const char* kSmallDiskOptions = "size=64k";

enum class Who { Me, TestUser };

enum class Folder {
    Own,        // the saver's own folder
    RootOwned,  // root's, 0755: the test user may not write there
    Sticky,     // root's, 1777, as /tmp
    SmallDisk,  // the saver's own, on a 64 KiB tmpfs
};

struct SaveCase {
    const char* name;
    Who saver;
    Folder folder;
    std::optional<Who> targetOwner;  // no target file when empty
    mode_t targetMode;
    bool secondName;    // the target has another hard link beside it
    bool plantedLinks;  // symbolic links to another file wait at temporary-looking names
    std::size_t newSize;
    bool succeeds;
};

constexpr std::size_t kSmall = 3000;
constexpr std::size_t kTooBig = 2 * kSmallDiskSize;
constexpr mode_t kTableUmask = 027;

const SaveCase kSaveCases[] = {
    {"NewFile", Who::Me, Folder::Own, std::nullopt, 0, false, false, kSmall, true},
    {"PrivateFile", Who::Me, Folder::Own, Who::Me, 0600, false, false, kSmall, true},
    {"AnotherOwnersFile", Who::Me, Folder::Own, Who::TestUser, 0640, false, false, kSmall, true},
    {"HardLink", Who::Me, Folder::Own, Who::Me, 0644, true, false, kSmall, true},
    {"UnwritableFolder", Who::TestUser, Folder::RootOwned, Who::TestUser, 0644, false, false,
     kSmall, true},
    {"StickyFolderOthersFile", Who::TestUser, Folder::Sticky, Who::Me, 0666, false, false, kSmall,
     true},
    {"StickyFolderNewFile", Who::TestUser, Folder::Sticky, std::nullopt, 0, false, false, kSmall,
     true},
    {"FullDisk", Who::Me, Folder::SmallDisk, Who::Me, 0644, false, false, kTooBig, false},
    {"FullDiskHardLink", Who::Me, Folder::SmallDisk, Who::Me, 0644, true, false, kTooBig, false},
    {"PlantedSymbolicLinks", Who::Me, Folder::Own, Who::Me, 0644, false, true, kSmall, true},
};

std::string Filled(std::size_t size, char first) {
    std::string bytes(size, ' ');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + i % 26);
    return bytes;
}

struct FileFacts {
    uid_t owner;
    gid_t group;
    mode_t mode;
    nlink_t links;
};

FileFacts FactsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_gid, info.st_mode & 07777, info.st_nlink};
}

bool operator==(const FileFacts& a, const FileFacts& b) {
    return a.owner == b.owner && a.group == b.group && a.mode == b.mode && a.links == b.links;
}

std::ostream& operator<<(std::ostream& out, const FileFacts& facts) {
    return out << "owner " << facts.owner << ", group " << facts.group << ", mode " << std::oct
               << facts.mode << std::dec << ", links " << facts.links;
}

// A save's outcome passed out of a child process through its exit code.
int EncodeOutcome(const WriteResult& result) {
    return static_cast<int>(result.failedStage) * 2 + (result.earlierContentsLost ? 1 : 0);
}
WriteResult DecodeOutcome(int code) {
    WriteResult result;
    result.failedStage = static_cast<WriteStage>(code / 2);
    result.earlierContentsLost = code % 2 != 0;
    return result;
}

void PrintTo(const SaveCase& given, std::ostream* out) { *out << given.name; }

class SaveTable : public TempFolder, public testing::WithParamInterface<SaveCase> {};

// Every case keeps the save's promises: a successful save leaves exactly the new bytes, with
// the owner, group, mode and other names the file had; a failed one leaves the old file whole;
// neither leaves a temporary file behind.
TEST_P(SaveTable, KeepsThePromises) {
    const SaveCase& given = GetParam();
    const bool needsTestUser = given.saver == Who::TestUser || given.targetOwner == Who::TestUser;
    const std::optional<zek::test::TestUser> testUser = zek::test::FindTestUser();
    if (needsTestUser && !testUser) GTEST_SKIP() << zek::test::kNoTestUserMessage;
    const auto uidOf = [&](Who who) { return who == Who::Me ? ::geteuid() : testUser->uid; };
    const auto gidOf = [&](Who who) { return who == Who::Me ? ::getegid() : testUser->gid; };
    const ScopedUmask umask(kTableUmask);

    ASSERT_EQ(::chmod(folder_.c_str(), 0711), 0);  // the test user passes through
    const std::string scene = PathOf("scene");
    ASSERT_TRUE(fs::create_directory(scene));
    std::optional<zek::test::ScopedTmpfs> disk;
    if (given.folder == Folder::SmallDisk) {
        disk.emplace(scene, kSmallDiskOptions);
        if (!disk->mounted()) GTEST_SKIP() << "needs to mount a tmpfs (root)";
    }
    const bool rootsFolder = given.folder == Folder::RootOwned || given.folder == Folder::Sticky;
    ASSERT_EQ(::chown(scene.c_str(), rootsFolder ? 0 : uidOf(given.saver),
                      rootsFolder ? 0 : gidOf(given.saver)),
              0);
    ASSERT_EQ(::chmod(scene.c_str(), given.folder == Folder::Sticky ? 01777 : 0755), 0);

    const std::string target = scene + "/pomiary.txt";
    const std::string secondName = scene + "/kopia.txt";
    const std::string earlier = Filled(8000, 'a');
    const std::string newer = Filled(given.newSize, 'A');
    if (given.targetOwner) {
        WriteBytes(target, earlier);
        ASSERT_EQ(::chown(target.c_str(), uidOf(*given.targetOwner), gidOf(*given.targetOwner)), 0);
        ASSERT_EQ(::chmod(target.c_str(), given.targetMode), 0);
        if (given.secondName) {
            ASSERT_EQ(::link(target.c_str(), secondName.c_str()), 0);
        }
    }
    const std::string elsewhere = PathOf("elsewhere.txt");
    if (given.plantedLinks) {
        // The names an earlier version would have tried, and some of the shape used now.
        WriteBytes(elsewhere, "elsewhere;");
        for (int n = 0; n < 200; ++n) {
            const std::string planted =
                ".pomiary.txt." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp";
            fs::create_symlink(elsewhere, scene + "/" + planted);
            fs::create_symlink(elsewhere, scene + "/.pomiary.txt." + std::to_string(100000 + n));
        }
    }
    std::set<std::string> entriesBefore;
    for (const auto& entry : fs::directory_iterator(scene))
        entriesBefore.insert(entry.path().filename().string());
    const std::optional<FileFacts> factsBefore =
        given.targetOwner ? std::optional<FileFacts>(FactsOf(target)) : std::nullopt;

    WriteResult result;
    if (given.saver == Who::Me) {
        result = WriteFileReplacing(target, newer);
    } else {
        const std::optional<int> code = zek::test::RunAsUser(
            *testUser, [&] { return EncodeOutcome(WriteFileReplacing(target, newer)); });
        ASSERT_TRUE(code) << "the save as the test user did not end";
        result = DecodeOutcome(*code);
    }

    EXPECT_EQ(result.ok(), given.succeeds)
        << "stage " << static_cast<int>(result.failedStage) << ", error " << result.systemError;
    EXPECT_FALSE(result.earlierContentsLost);
    const std::string kept = ReadBytes(target);
    EXPECT_TRUE(kept == (given.succeeds ? newer : earlier))
        << "the file holds " << kept.size() << " bytes, starting " << kept.substr(0, 8);
    if (factsBefore) {
        EXPECT_EQ(FactsOf(target), *factsBefore);
    } else if (given.succeeds) {
        EXPECT_EQ(FactsOf(target),
                  (FileFacts{uidOf(given.saver), FactsOf(target).group, 0666 & ~kTableUmask, 1}));
    }
    if (given.secondName) {
        EXPECT_TRUE(ReadBytes(secondName) == kept) << "the other name shows other bytes";
    }
    if (given.plantedLinks) {
        EXPECT_EQ(ReadBytes(elsewhere), "elsewhere;");
    }

    std::set<std::string> entriesAfter;
    for (const auto& entry : fs::directory_iterator(scene))
        entriesAfter.insert(entry.path().filename().string());
    if (given.succeeds) entriesBefore.insert("pomiary.txt");
    EXPECT_EQ(entriesAfter, entriesBefore) << "a temporary file stayed, or a planted link went";
}

INSTANTIATE_TEST_SUITE_P(WholeFile, SaveTable, testing::ValuesIn(kSaveCases), CaseName());

// Another user watching the folder for new files cannot open the temporary file while the
// save fills it: it is private from its creation.
TEST_F(WholeFile, AnotherUserCannotOpenTheTemporaryFile) {
    const std::optional<zek::test::TestUser> watcher = zek::test::FindTestUser();
    if (!watcher) GTEST_SKIP() << zek::test::kNoTestUserMessage;
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    const std::string target = PathOf("pomiary.txt");
    WriteBytes(target, "private;");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const std::string stopName = "stop";

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    zek::test::ChildAsUser child(*watcher, [&] {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, folder_.c_str(), IN_CREATE) < 0) return 100;
        if (::write(ready[1], "r", 1) != 1) return 102;
        int opened = 0;
        alignas(inotify_event) char buffer[4096];
        while (true) {
            const ssize_t got = ::read(watch, buffer, sizeof buffer);
            if (got <= 0) return 101;
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                at += sizeof(inotify_event) + event->len;
                if (event->len == 0) continue;
                const std::string name = event->name;
                if (name == stopName) return opened;
                const int fd = ::open((folder_ / name).c_str(), O_RDONLY | O_NOFOLLOW);
                if (fd >= 0) {
                    ++opened;
                    ::close(fd);
                }
            }
        }
    });
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the watcher did not start";
    ::close(ready[0]);

    const std::string bytes(8 << 20, 'x');
    for (int save = 0; save < 10; ++save) ASSERT_TRUE(WriteFileReplacing(target, bytes).ok());
    WriteBytes(PathOf(stopName), "");
    EXPECT_EQ(child.Wait(std::chrono::seconds(30)), 0) << "files opened by the other user";
    EXPECT_EQ(PermissionsOf(target), 0600u);
}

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

TEST_F(WholeFile, WritesThroughASymbolicLink) {
    fs::create_directory(PathOf("data"));
    WriteBytes(PathOf("data/real.txt"), "old;");
    fs::create_symlink("data/real.txt", PathOf("link.txt"));
    ASSERT_TRUE(WriteFileReplacing(PathOf("link.txt"), "new;").ok());
    EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
    EXPECT_EQ(ReadBytes(PathOf("data/real.txt")), "new;");
}

// Written in place (the file has a second name), a write that fails after its first bytes
// cannot keep the old contents, and says so.
TEST_F(WholeFile, AFailureAmidAWriteInPlaceSaysTheEarlierContentsAreLost) {
    WriteBytes(PathOf("pomiary.txt"), std::string(8000, 'o'));
    ASSERT_EQ(::link(PathOf("pomiary.txt").c_str(), PathOf("kopia.txt").c_str()), 0);
    const ScopedFileSizeLimit limit(4096);
    // Shorter than the old contents, so the room is there already; the limit stops the write.
    const WriteResult written = WriteFileReplacing(PathOf("pomiary.txt"), std::string(6000, 'n'));
    EXPECT_EQ(written.failedStage, WriteStage::Write);
    EXPECT_EQ(written.systemError, EFBIG);
    EXPECT_TRUE(written.earlierContentsLost);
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

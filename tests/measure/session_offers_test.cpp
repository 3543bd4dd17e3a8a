// The start's offer of cut-off sessions, and whether a journal folder may be trusted with it:
// a folder another user can write into could feed the table forged rows.

#include "measure/session_offers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "measure/journal_file.h"
#include "measure/journal_folder_check.h"
#include "measure/polish_plural.h"
#include "support/test_user.h"
#include "table_rows.h"
#include "temp_folder.h"

namespace zek::measure::test {
namespace {

namespace fs = std::filesystem;
using zek::test::FindTestUser;
using zek::test::RunAsUser;
using zek::test::TestUser;

constexpr const char* kJournalName = "sesja-2026-01-02_03-04-05.txt";

// Writes `bytes` to `path` with exactly `mode`, whatever the umask; as the test user, from
// a child process, when `user` is given.
bool Plant(const std::string& path, const std::string& bytes, mode_t mode,
           const std::optional<TestUser>& user = std::nullopt) {
    // The work returns 0 for success, as a process does, so the same function can be called
    // directly or run as the other user.
    const std::function<int()> work = [&] {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return 1;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose comes first so that the file is closed even after a short write, and because
        // buffered bytes may fail only then. chmod sets the mode last, as the umask limits the one
        // fopen gives a new file.
        return std::fclose(file) == 0 && written && ::chmod(path.c_str(), mode) == 0 ? 0 : 1;
    };
    return user ? RunAsUser(*user, work) == 0 : work() == 0;
}

bool MakeFolder(const std::string& path, mode_t mode,
                const std::optional<TestUser>& user = std::nullopt) {
    const std::function<int()> work = [&] {
        // mkdir takes the umask's bits away from the mode. Under umask 022 a folder asked for as
        // 0770 would become 0750, and the group-writable case would test an unshared folder; chmod
        // puts the bits back.
        return ::mkdir(path.c_str(), mode) == 0 && ::chmod(path.c_str(), mode) == 0 ? 0 : 1;
    };
    return user ? RunAsUser(*user, work) == 0 : work() == 0;
}

// folderMode is the mode at the time of the check. When the journal belongs to the test user, the
// folder is first made with 01777 and gets this mode only after the planting.
struct TrustCase {
    const char* name;
    mode_t folderMode;
    bool folderOfTestUser;
    mode_t journalMode;      // 0: no journal in the folder
    bool journalOfTestUser;  // planted by the test user into a folder that once let it
    FolderTrust expected;
};

const TrustCase kTrustCases[] = {
    {"PrivateFolderAndJournal", 0700, false, 0600, false, FolderTrust::Trusted},
    {"OthersMayReadButNotWrite", 0755, false, 0644, false, FolderTrust::Trusted},
    {"GroupWritableFolder", 0770, false, 0600, false, FolderTrust::FolderWritableByOthers},
    {"WorldWritableStickyFolder", 01777, false, 0600, false,
     FolderTrust::FolderWritableByOthers},
    {"AnotherUsersFolder", 0755, true, 0, false, FolderTrust::FolderOwnedByOther},
    {"AnotherUsersJournal", 0700, false, 0600, true, FolderTrust::FileOwnedByOther},
    {"JournalWritableByOthers", 0700, false, 0666, false, FolderTrust::FileWritableByOthers},
};

// Each case builds its folder inside a scratch folder of its own, which SetUp has to open for
// passage first.
class JournalFolderTrust : public TempFolder, public testing::WithParamInterface<TrustCase> {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        // The test user may pass through the scratch folder to its own corner of it.
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_exec);
    }
};

// The same folder goes through the check, the offers and the creation of a journal, and all three
// must come to the same verdict.
TEST_P(JournalFolderTrust, OnlyTheUsersOwnUnsharedFolderIsTrustedAndOffered) {
    const TrustCase& c = GetParam();
    const std::optional<TestUser> testUser = FindTestUser();
    // Only the cases that need a second user are skipped without one; the others still run.
    if ((c.folderOfTestUser || c.journalOfTestUser) && !testUser) {
        GTEST_SKIP() << zek::test::kNoTestUserMessage;
    }
    const std::string folder = PathOf("sesje");
    const std::string journal = folder + "/" + kJournalName;
    if (c.folderOfTestUser) {
        // The other user needs a place to create its folder in, hence the parent open to everyone.
        // The path under test is a link to that folder and belongs to the running user, so the
        // owner that counts is that of the folder behind the link.
        ASSERT_TRUE(MakeFolder(PathOf("shared"), 01777));
        const std::string theirs = PathOf("shared/sesje");
        ASSERT_TRUE(MakeFolder(theirs, c.folderMode, testUser));
        fs::create_directory_symlink(theirs, folder);
    } else {
        ASSERT_TRUE(MakeFolder(folder, c.journalOfTestUser ? 01777 : c.folderMode));
    }
    if (c.journalMode != 0) {
        ASSERT_TRUE(Plant(journal, RecordRows(1, 3), c.journalMode,
                          c.journalOfTestUser ? testUser : std::nullopt));
    }
    // The folder was shut to others after the journal was planted.
    if (c.journalOfTestUser) {
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    }

    const FolderCheck check = CheckJournalFolder(folder);
    EXPECT_EQ(check.trust, c.expected);
    // The check names the path at fault: the journal for the two file verdicts, the folder for the
    // others. For the linked folder this is the path that was passed in, not the link's target.
    const bool aboutTheFile = c.expected == FolderTrust::FileOwnedByOther ||
                              c.expected == FolderTrust::FileWritableByOthers;
    if (!check.ok()) {
        EXPECT_EQ(check.path, aboutTheFile ? journal : folder);
    }

    const StartOffers offers = PrepareSessionOffers(folder);
    EXPECT_EQ(offers.check.trust, c.expected);
    if (check.ok()) {
        ASSERT_EQ(offers.sessions.size(), 1u);
        EXPECT_EQ(offers.sessions[0].path, journal);
        // The journal was planted with records 1 to 3, so a count of 3 shows that each complete
        // row was read.
        EXPECT_EQ(offers.sessions[0].rows, 3u);
        EXPECT_EQ(offers.sessions[0].startText, "02.01.2026 03:04:05");
    } else {
        EXPECT_TRUE(offers.sessions.empty());
        // Nothing of the folder was touched: no marker, no tidying.
        EXPECT_EQ(UnofferedCutOffSessions(folder).size(), c.journalMode != 0 ? 1u : 0u);
        // Creating a journal has to refuse such a folder by itself, with the same reason, and not
        // rely on the offers having been prepared before.
        const CreatedJournal created = CreateSessionFile(folder, std::time(nullptr));
        EXPECT_FALSE(created.ok()) << "a journal written into an untrusted folder";
        EXPECT_EQ(created.trust, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalFolderTrust, testing::ValuesIn(kTrustCases), CaseName());

// A folder that does not exist yet passes the check and simply has no sessions to offer. Once an
// ordinary file has that name, the same path is refused.
TEST(JournalFolderTrust, AMissingFolderIsTrustedAndAFileIsNot) {
    zek::test::ScratchFolder scratch;
    const std::string missing = (scratch.path() / "sesje").string();
    EXPECT_TRUE(CheckJournalFolder(missing).ok());
    EXPECT_TRUE(PrepareSessionOffers(missing).sessions.empty());
    { std::ofstream(missing) << "x"; }
    EXPECT_EQ(CheckJournalFolder(missing).trust, FolderTrust::NotAFolder);
}

class SessionOffers : public TempFolder {};

// The first two sessions share their start second, and the one with the suffix _2 counts as newer.
// The third has the latest date but no complete row, so it must not appear at the head of the
// list.
TEST_F(SessionOffers, EveryCutOffSessionWithARowIsOfferedNewestFirst) {
    const std::string older = PathOf("sesja-2026-01-02_03-04-05.txt");
    const std::string newer = PathOf("sesja-2026-01-02_03-04-05_2.txt");
    const std::string empty = PathOf("sesja-2026-01-03_00-00-00.txt");
    WriteBytes(older, RecordRows(1, 2));
    // The cut-off sixth row is not counted, so this session is offered with 5 rows.
    WriteBytes(newer, RecordRows(1, 5) + "N:6;Time:");  // a row cut off in the writing
    WriteBytes(empty, "N:1;Time:");

    const StartOffers offers = PrepareSessionOffers(folder_.string());
    ASSERT_TRUE(offers.check.ok());
    ASSERT_EQ(offers.sessions.size(), 2u);
    EXPECT_EQ(offers.sessions[0].path, newer);
    EXPECT_EQ(offers.sessions[0].rows, 5u);
    EXPECT_EQ(offers.sessions[1].path, older);
    EXPECT_EQ(offers.sessions[1].rows, 2u);
    // A session without a whole row has nothing to give: it is not asked about again.
    EXPECT_EQ(UnofferedCutOffSessions(folder_.string()), (std::vector<std::string>{newer, older}));
}

struct PluralCase {
    std::size_t count;
    const char* expected;
};

// The count 1 alone takes the first form. Counts ending in 2, 3 or 4 take the second, unless they
// end in 12, 13 or 14; the rest take the third. So 22 gives "pomiary", but 112 gives "pomiarów",
// and so does 21 despite its final 1.
TEST(PolishPlural, EachCountTakesItsForm) {
    const PluralCase cases[] = {
        {0, "pomiarów"}, {1, "pomiar"},    {2, "pomiary"},    {4, "pomiary"},
        {5, "pomiarów"}, {11, "pomiarów"}, {12, "pomiarów"},  {14, "pomiarów"},
        {21, "pomiarów"}, {22, "pomiary"}, {104, "pomiary"},  {112, "pomiarów"},
        {65534, "pomiary"},
    };
    for (const PluralCase& c : cases) {
        // Compares the texts; a plain EXPECT_EQ on C strings would compare their addresses.
        EXPECT_STREQ(PolishPlural(c.count, "pomiar", "pomiary", "pomiarów"), c.expected)
            << c.count;
    }
}

}  // namespace
}  // namespace zek::measure::test

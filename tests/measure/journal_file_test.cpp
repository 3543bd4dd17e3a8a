/*
 * Checks the life of a session journal: where its folder lies, how its file is named and created,
 * how sessions are told apart and tidied, and how rows are recovered after a cut-off. Most tests
 * work on real files in a temporary folder, where a session's state follows from its markers and
 * from the lock held by the program writing it. File names carry the local start time and give the
 * sessions their order, so the tests choose the times by hand. The last test builds a journal from
 * a table in bursts, without touching the disk.
 */
#include "measure/journal_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "case_name.h"
#include "measure/measurement_file.h"
#include "measure/record_parser.h"
#include "table_rows.h"
#include "temp_folder.h"

namespace zek::measure::test {
namespace {

namespace fs = std::filesystem;

// Takes the calendar year and a month from 1 to 12, while std::tm counts years from 1900 and
// months from 0: 2026 and 3 are stored as 126 and 2.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// Works on a copy because mktime normalises its argument. With tm_isdst at -1 the library decides
// whether summer time applies; the 0 left by LocalTime would shift a summer date by an hour in
// zones that have it, and the file name would no longer match.
std::time_t At(const std::tm& local) {
    std::tm copy = local;
    copy.tm_isdst = -1;
    return std::mktime(&copy);
}

// The environment values are passed as plain arguments, so no test has to change the process
// environment. A null pointer stands for a variable that is not set.
struct PlaceCase {
    const char* name;
    const char* journalSwitch;
    const char* journalDir;
    const char* xdgDataHome;
    const char* home;
    bool enabled;
    const char* folder;
};

// The order of choice is the journal's own folder, then an absolute data home, then the home
// folder. The switch is looked at first, and "0" wins over any folder.
const PlaceCase kPlaceCases[] = {
    {"OwnFolderFirst", nullptr, "/j", "/x", "/h", true, "/j"},
    {"DataHomeNext", nullptr, nullptr, "/x", "/h", true, "/x/zek6418/sesje"},
    {"EmptyValuesCountAsUnset", "", "", "", "/h", true, "/h/.local/share/zek6418/sesje"},
    {"RelativeDataHomeIsIgnored", nullptr, nullptr, "x", "/h", true,
     "/h/.local/share/zek6418/sesje"},
    {"ZeroTurnsItOff", "0", "/j", "/x", "/h", false, ""},
    {"OtherSwitchValuesLeaveItOn", "1", "/j", nullptr, nullptr, true, "/j"},
    {"NoFolderNoJournal", nullptr, nullptr, nullptr, nullptr, false, ""},
};

class JournalPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(JournalPlaceTest, FromTheEnvironment) {
    const PlaceCase& c = GetParam();
    const JournalPlace place = JournalPlaceFrom(c.journalSwitch, c.journalDir, c.xdgDataHome, c.home);
    EXPECT_EQ(place.enabled, c.enabled);
    EXPECT_EQ(place.folder, c.folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalPlaceTest, testing::ValuesIn(kPlaceCases), CaseName());

// Sequence 0 adds no suffix, and sequence n adds n + 1, so the second session of a second ends in
// _2.
TEST(SessionFileName, LocalTimeOfTheFirstRowThenSameSecondSequence) {
    const std::tm time = LocalTime(2026, 3, 7, 9, 5, 4);
    EXPECT_EQ(SessionFileName(time), "sesja-2026-03-07_09-05-04.txt");
    EXPECT_EQ(SessionFileName(time, 1), "sesja-2026-03-07_09-05-04_2.txt");
}

class JournalFolder : public TempFolder {
protected:
    std::string Folder() const { return folder_.string(); }
    // A finished session named for the given second of one day.
    std::string FinishedSession(int second, int minute = 0) {
        const std::string path = PathOf(SessionFileName(LocalTime(2026, 1, 2, 3, minute, second)));
        WriteBytes(path, RecordRows(1, 1));
        // This is EXPECT because ASSERT needs a function returning void, and this one returns the
        // path.
        EXPECT_TRUE(MarkFinished(path));
        return path;
    }
};

TEST_F(JournalFolder, CreatesMissingFoldersAndAPrivateFileNamedForTheFirstRow) {
    const std::string folder = PathOf("a/b/sesje");
    const std::tm local = LocalTime(2026, 5, 6, 7, 8, 9);
    // The caller gets an open descriptor along with the path and has to close it.
    const CreatedJournal created = CreateSessionFile(folder, At(local));
    ASSERT_TRUE(created.ok()) << std::strerror(created.systemError);
    ::close(created.fd);
    EXPECT_EQ(created.path, folder + "/" + SessionFileName(local));
    struct stat info {};
    ASSERT_EQ(::stat(created.path.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask leaves only the permission bits to compare.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The plain name is taken by a file and the _2 name by a link, so creation has to move on to
// sequence 2, whose name ends in _3.
TEST_F(JournalFolder, NeverOverwritesAFileNorFollowsALinkAtTheName) {
    const std::tm local = LocalTime(2026, 5, 6, 7, 8, 9);
    const std::string taken = PathOf(SessionFileName(local));
    WriteBytes(taken, "kept");
    const std::string linked = PathOf(SessionFileName(local, 1));
    const std::string target = PathOf("target.txt");
    fs::create_symlink(target, linked);  // dangling: following it would create the target

    const CreatedJournal created = CreateSessionFile(Folder(), At(local));
    ASSERT_TRUE(created.ok());
    ::close(created.fd);
    EXPECT_EQ(created.path, PathOf(SessionFileName(local, 2)));
    EXPECT_EQ(ReadBytes(taken), "kept");
    // exists() follows the link, so false here means that nothing was created through it;
    // is_symlink() looks at the link itself.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(linked));
}

// A regular file stands where the parent folder should be, so creating the folder fails whatever
// rights the user running the test has.
TEST_F(JournalFolder, AFolderThatCannotBeMadeIsAnError) {
    WriteBytes(PathOf("file"), "x");
    const CreatedJournal created = CreateSessionFile(PathOf("file/sesje"), std::time(nullptr));
    EXPECT_FALSE(created.ok());
    EXPECT_NE(created.systemError, 0);
}

TEST_F(JournalFolder, TellsFinishedCutOffOfferedAndRunningSessionsApart) {
    const std::string finished = FinishedSession(1);
    // A journal with neither a marker nor a lock counts as cut off.
    const std::string cutOff = PathOf(SessionFileName(LocalTime(2026, 1, 2, 3, 0, 2)));
    WriteBytes(cutOff, RecordRows(1, 2));
    const std::string offered = PathOf(SessionFileName(LocalTime(2026, 1, 2, 3, 0, 3)));
    WriteBytes(offered, RecordRows(1, 2));
    ASSERT_TRUE(MarkOffered(offered));
    // The descriptor stays open until the close further down: the lock that makes this session
    // Running lasts only as long as it does.
    const CreatedJournal running = CreateSessionFile(Folder(), At(LocalTime(2026, 1, 2, 3, 0, 4)));
    ASSERT_TRUE(running.ok());
    WriteBytes(PathOf("notes.txt"), "not a session");
    // Neither the foreign name nor the link, although it has a valid session name, may appear in
    // the list, which leaves four entries.
    fs::create_symlink(cutOff, PathOf(SessionFileName(LocalTime(2026, 1, 2, 3, 0, 5))));

    const std::vector<SessionEntry> sessions = ListSessions(Folder());
    ASSERT_EQ(sessions.size(), 4u);
    EXPECT_EQ(sessions[0].path, finished);
    EXPECT_EQ(sessions[0].state, SessionState::Finished);
    EXPECT_EQ(sessions[1].state, SessionState::CutOff);
    EXPECT_EQ(sessions[2].state, SessionState::CutOffOffered);
    EXPECT_EQ(sessions[3].path, running.path);
    EXPECT_EQ(sessions[3].state, SessionState::Running);
    using Paths = std::vector<std::string>;
    EXPECT_EQ(UnofferedCutOffSessions(Folder()), Paths{cutOff}) << "the running one is not cut off";

    // Its program is gone: the lock went with it.
    ::close(running.fd);
    // The newest comes first here, second 4 before second 2, while ListSessions runs from the
    // oldest to the newest.
    EXPECT_EQ(UnofferedCutOffSessions(Folder()), (Paths{running.path, cutOff}));
    ASSERT_TRUE(MarkOffered(running.path));
    ASSERT_TRUE(MarkOffered(cutOff));
    EXPECT_EQ(UnofferedCutOffSessions(Folder()), Paths{}) << "offered once";
}

// Two copies measuring into one folder, and a clock set back: a finished or running session
// with a later name must not hide the cut-off ones before it.
TEST_F(JournalFolder, EveryCutOffSessionIsFoundWhateverTheOrderOfTheNames) {
    const std::string olderCutOff = PathOf(SessionFileName(LocalTime(2026, 1, 2, 3, 0, 1)));
    WriteBytes(olderCutOff, RecordRows(1, 2));
    const std::string killedCopy = PathOf(SessionFileName(LocalTime(2026, 1, 2, 3, 0, 2)));
    WriteBytes(killedCopy, RecordRows(1, 3));
    const CreatedJournal otherCopy = CreateSessionFile(Folder(), At(LocalTime(2026, 1, 2, 3, 0, 3)));
    ASSERT_TRUE(otherCopy.ok());
    // Finished after the clock went back an hour: its name is the latest.
    const std::string finishedLater = FinishedSession(4, 59);

    // By name the order is cut off, cut off, running, finished. A search from the newest end that
    // stopped at the first session of another state would find neither of the two.
    EXPECT_EQ(UnofferedCutOffSessions(Folder()), (std::vector<std::string>{killedCopy, olderCutOff}));
    ::close(otherCopy.fd);
    EXPECT_TRUE(fs::exists(finishedLater));
}

TEST_F(JournalFolder, TheStartOfASessionComesFromItsName) {
    // Sequence 2 puts _3 at the end of the name, which must not disturb reading the time. A name
    // that is not a session's gives an empty text and -1.
    const std::string path = PathOf(SessionFileName(LocalTime(2026, 3, 7, 9, 5, 4), 2));
    EXPECT_EQ(SessionStartText(path), "07.03.2026 09:05:04");
    EXPECT_EQ(SessionStartTime(path), At(LocalTime(2026, 3, 7, 9, 5, 4)));
    EXPECT_EQ(SessionStartText(PathOf("notes.txt")), "");
    EXPECT_EQ(SessionStartTime(PathOf("notes.txt")), -1);
}

// Eleven files of one second end in no suffix, then _2 to _11. Sorted as plain text, _10 and _11
// would come before _2, so the suffix has to be compared as a number.
TEST_F(JournalFolder, SameSecondSessionsSortByTheirSequence) {
    const std::tm local = LocalTime(2026, 1, 2, 3, 0, 1);
    std::vector<std::string> made;
    for (int i = 0; i < 11; ++i) {
        const CreatedJournal created = CreateSessionFile(Folder(), At(local));
        ASSERT_TRUE(created.ok());
        ::close(created.fd);
        made.push_back(created.path);
    }
    const std::vector<SessionEntry> sessions = ListSessions(Folder());
    ASSERT_EQ(sessions.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(sessions[i].path, made[i]);
}

TEST_F(JournalFolder, TidyKeepsTheNewestAndEveryCutOffSessionNotYetOffered) {
    const std::string oldCutOff = PathOf(SessionFileName(LocalTime(2026, 1, 2, 3, 0, 0)));
    WriteBytes(oldCutOff, RecordRows(1, 3));
    const std::string oldOffered = PathOf(SessionFileName(LocalTime(2026, 1, 2, 3, 0, 1)));
    WriteBytes(oldOffered, RecordRows(1, 3));
    ASSERT_TRUE(MarkOffered(oldOffered));
    std::vector<std::string> finished;
    // These run from 03:01:00 to 03:01:54, so all of them are newer than the two sessions at
    // 03:00.
    for (int i = 0; i < 55; ++i) finished.push_back(FinishedSession(i % 60, 1 + i / 60));
    // Events files go to one session of each fate: the cut-off one and the newest finished one
    // stay, the offered one and the oldest finished one are removed.
    for (const std::string& journal : {oldCutOff, oldOffered, finished.front(), finished.back()}) {
        WriteBytes(SessionCompanionPath(journal, kEventsFileEnding), "events");
    }

    EXPECT_EQ(TidySessions(Folder()), 6u);  // the offered one and the 5 oldest finished
    std::vector<std::string> left;
    for (const SessionEntry& session : ListSessions(Folder())) left.push_back(session.path);
    std::vector<std::string> expected{oldCutOff};
    // 55 finished sessions less the 5 removed leave kSessionsKept. The cut-off session that was
    // not offered stays on top of that number.
    expected.insert(expected.end(), finished.end() - kSessionsKept, finished.end());
    EXPECT_EQ(left, expected);
    // The markers and events files went with their journals.
    for (const auto& entry : fs::directory_iterator(folder_)) {
        const std::string name = entry.path().filename().string();
        // The part before the first dot is shared by a journal and its companions, so every file
        // left in the folder leads back to a journal that must exist.
        const std::string journal = (folder_ / name.substr(0, name.find('.'))).string() + ".txt";
        EXPECT_TRUE(fs::exists(journal)) << entry.path();
    }
    // The loop above would also pass if all companions had been deleted, so the ones that belong
    // to kept journals are checked by name.
    EXPECT_TRUE(fs::exists(SessionCompanionPath(oldCutOff, kEventsFileEnding)));
    EXPECT_TRUE(fs::exists(SessionCompanionPath(finished.back(), kEventsFileEnding)));
}

struct TornCase {
    const char* name;
    std::size_t cutFromEnd;  // bytes missing from a journal of 3 whole rows
    std::size_t rowsKept;
};

// A last row without its final separator is dropped even if its text is complete, since a finished
// cell cannot be told from a shortened one. Cutting the size of row 3 less 3 bytes leaves the
// first 3 bytes of that row; cutting its full size ends the file cleanly after row 2.
const TornCase kTornCases[] = {
    {"WholeRows", 0, 3},
    {"LastSeparatorMissing", 1, 2},
    {"InsideTheLastCell", 5, 2},
    {"InsideTheFirstCell", RecordRows(3, 3).size() - 3, 2},
    {"RightAfterARow", RecordRows(3, 3).size(), 2},
};

// WithParamInterface only adds the parameter. TestWithParam would bring in a second testing::Test
// base next to the one from the fixture.
class TornRow : public JournalFolder, public testing::WithParamInterface<TornCase> {};

TEST_P(TornRow, RecoveryLeavesOutARowCutOffAtTheEnd) {
    const std::string whole = RecordRows(1, 3);
    const std::string path = PathOf("sesja-2026-01-02_03-00-00.txt");
    WriteBytes(path, whole.substr(0, whole.size() - GetParam().cutFromEnd));

    const SessionRows rows = ReadSessionRows(path);
    ASSERT_TRUE(rows.ok);
    EXPECT_EQ(rows.rowsKept, GetParam().rowsKept);
    EXPECT_FALSE(rows.newestOnly());
    EXPECT_EQ(rows.text, RecordRows(1, static_cast<unsigned>(GetParam().rowsKept)));
    MeasurementTable table;
    LoadMeasurementText(rows.text, table, {});
    EXPECT_EQ(table.RowCount(), rows.rowsKept);
    EXPECT_EQ(SerializeTable(table), rows.text) << "reads back exactly like a saved file";
}

INSTANTIATE_TEST_SUITE_P(Cases, TornRow, testing::ValuesIn(kTornCases), CaseName());

TEST_F(JournalFolder, ASessionLongerThanTheTableGivesItsNewestRowsInOrder) {
    constexpr unsigned kRows = 70000;
    const std::string path = PathOf("sesja-2026-01-02_03-00-00.txt");
    // The torn tail counts neither as a row of the session nor as a kept one. Of 70000 rows the
    // oldest 4466 are left out, so the table starts with record 4467.
    WriteBytes(path, RecordRows(1, kRows) + "N:torn;T1=");

    const SessionRows rows = ReadSessionRows(path);
    ASSERT_TRUE(rows.ok);
    EXPECT_EQ(rows.rowsInSession, kRows);
    EXPECT_EQ(rows.rowsKept, 65534u);
    EXPECT_TRUE(rows.newestOnly());
    MeasurementTable table;
    LoadMeasurementText(rows.text, table, {});
    ASSERT_EQ(table.RowCount(), 65534u);
    EXPECT_EQ(RowCells(table, 0), DeviceCells(kRows - 65534 + 1));
    EXPECT_EQ(RowCells(table, 65533), DeviceCells(kRows));
    EXPECT_EQ(SerializeTable(table), RecordRows(kRows - 65534 + 1, kRows));
}

// The exact limit: one row fewer than would make recovery drop the oldest.
TEST_F(JournalFolder, ASessionTheLoadTakesWholeLoadsWhole) {
    const std::string path = PathOf("sesja-2026-01-02_03-00-00.txt");
    WriteBytes(path, RecordRows(1, kMaxLoadRows));
    const SessionRows rows = ReadSessionRows(path);
    EXPECT_EQ(rows.rowsKept, kMaxLoadRows);
    EXPECT_FALSE(rows.newestOnly());
}

// The rows handed over tick by tick, in bursts, make the whole run in order, also once the full
// table drops its oldest rows.
TEST(LatestRecords, TicksOfRowsMakeTheWholeRunPastTheFullTable) {
    constexpr unsigned kRecords = MeasurementTable::kMaxRows + 300;
    MeasurementTable table;
    std::string journal;
    unsigned next = 1;
    // Bursts grow from 1 to 64 rows and start over, so the full table is reached and passed with
    // bursts of changing size.
    for (unsigned burst = 1; next <= kRecords; burst = burst % 64 + 1) {
        // The number of rows in this tick comes from RecordsStored, which keeps growing when the
        // table is full; RowCount stands still then.
        const std::uint64_t before = table.RecordsStored();
        std::string pending;
        for (unsigned i = 0; i < burst && next <= kRecords; ++i) pending += DeviceRecord(next++);
        ParsePending(pending, table);
        AppendLatestRecords(table, static_cast<std::size_t>(table.RecordsStored() - before),
                            journal);
    }
    EXPECT_EQ(table.RowsDropped(), 300u) << "the table was full";
    // EXPECT_EQ would print both texts on failure, each with more than 65,000 rows.
    EXPECT_TRUE(journal == RecordRows(1, kRecords));
}

}  // namespace
}  // namespace zek::measure::test

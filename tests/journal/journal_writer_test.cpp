// The journal's writer thread: rows handed over reach their session's file in order, a
// session's end is recorded, and a failing disk is reported once while the caller goes on.

#include "measure/journal_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "measure/journal_file.h"
#include "support/scratch_folder.h"

namespace zek::measure {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Drives the writer from the caller's side and checks the files it leaves in a scratch folder.
// Rows go in through Append, and a wait, a shutdown or the destructor lets the writer's thread
// catch up before any file is read; reading sooner would race with it. ListSessions then finds the
// files, whose bytes are compared with the rows handed over. Failures come back through TakeFault,
// which yields each one once. The deadline here bounds every wait for the thread, so a stuck
// writer fails a test and does not hang it.
constexpr std::chrono::milliseconds kBound{5000};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the expected rows.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lone byte B0 is not valid UTF-8, so equal bytes in the file show that nothing re-encoded the
// row. A row is 48 bytes plus the digits of n: Row(1) has 49, Row(201) has 51.
std::string Row(int n) {
    std::string row = "N:" + std::to_string(n) + ";";
    for (int column = 1; column < 9; ++column) row += "T" + std::to_string(column) + "=\xB0;";
    return row + "T8=x;";
}

// A fault comes from the thread: it is awaited, with a deadline.
std::optional<JournalFault> AwaitFault(JournalWriter& writer) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<JournalFault> fault = writer.TakeFault()) return fault;
        // Returns early when nothing is pending, though a fault found by a later sync may still be
        // to come; the short sleep keeps such a loop from spinning.
        writer.WaitUntilWritten(10ms);
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

class JournalWriterTest : public testing::Test {
protected:
    std::string Folder() const { return scratch_.path().string(); }
    std::vector<SessionEntry> Sessions() const { return ListSessions(Folder()); }

    test::ScratchFolder scratch_;
};

TEST_F(JournalWriterTest, RowsOfEachSessionReachItsFileInOrderAndItsEndIsRecorded) {
    JournalWriter writer;
    // Taken once, so both sessions begin in the same second however slowly the test runs.
    const std::time_t now = std::time(nullptr);
    std::string first;
    for (int n = 1; n <= 200; ++n) {
        first += Row(n);
        ASSERT_TRUE(writer.Append(Folder(), Row(n), now));
    }
    ASSERT_TRUE(writer.WaitUntilWritten(kBound));
    std::vector<SessionEntry> sessions = Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(ReadBytes(sessions[0].path), first) << "written at once, before any end";
    EXPECT_EQ(sessions[0].state, SessionState::Running);

    writer.EndSession();
    ASSERT_TRUE(writer.Append(Folder(), Row(201), now));
    // The second session was never ended by the caller: Shutdown must write its row and finish it.
    ASSERT_TRUE(writer.Shutdown(kBound));

    sessions = Sessions();
    ASSERT_EQ(sessions.size(), 2u) << "same second: the second session gets a name of its own";
    EXPECT_EQ(ReadBytes(sessions[0].path), first);
    EXPECT_EQ(ReadBytes(sessions[1].path), Row(201));
    for (const SessionEntry& session : sessions) EXPECT_EQ(session.state, SessionState::Finished);
    EXPECT_FALSE(writer.TakeFault());
}

TEST_F(JournalWriterTest, ManyHandOversFromAnotherThreadKeepTheirOrder) {
    JournalWriter writer;
    std::string expected;
    std::thread producer([&] {
        // A refused row is not checked here, as it would show in the file comparison. The 5000
        // rows make 258893 bytes, which the default limits must hold if the writer's thread falls
        // far behind.
        for (int n = 1; n <= 5000; ++n) writer.Append(Folder(), Row(n), std::time(nullptr));
    });
    for (int n = 1; n <= 5000; ++n) expected += Row(n);
    producer.join();
    // Only after the join: an end placed among the rows would split them over two sessions.
    writer.EndSession();
    ASSERT_TRUE(writer.Shutdown(kBound));
    const std::vector<SessionEntry> sessions = Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(ReadBytes(sessions[0].path) == expected);
}

TEST_F(JournalWriterTest, AFolderThatCannotBeMadeIsReportedOnceAndTheNextSessionJournalsAgain) {
    const std::string blocked = Folder() + "/blocked";
    std::ofstream(blocked) << "a file where the folder should be";
    JournalWriter writer;
    // The result is left unchecked, since the folder is made on the writer's thread and the
    // failure is not known yet.
    writer.Append(blocked + "/sesje", Row(1), std::time(nullptr));
    const std::optional<JournalFault> fault = AwaitFault(writer);
    ASSERT_TRUE(fault);
    // No session file exists at this point, so the fault names the folder.
    EXPECT_EQ(fault->path, blocked + "/sesje");
    EXPECT_NE(fault->systemError, 0);
    EXPECT_FALSE(writer.Append(blocked + "/sesje", Row(2), std::time(nullptr)));
    ASSERT_TRUE(writer.WaitUntilWritten(kBound));
    EXPECT_FALSE(writer.TakeFault()) << "one report per session";

    // Ending the failed session is what lets Append accept rows again. Row 2 was refused and row 1
    // lost with its session, so only row 3 is expected below.
    writer.EndSession();
    fs::remove(blocked);
    EXPECT_TRUE(writer.Append(blocked + "/sesje", Row(3), std::time(nullptr)));
    writer.EndSession();
    ASSERT_TRUE(writer.Shutdown(kBound));
    const std::vector<SessionEntry> sessions = ListSessions(blocked + "/sesje");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(ReadBytes(sessions[0].path), Row(3));
    EXPECT_FALSE(writer.TakeFault());
}

TEST_F(JournalWriterTest, MoreThanTheHandOffHoldsFailsTheSessionNotTheCaller) {
    JournalWriterLimits limits;
    limits.maxPendingBytes = 64;
    JournalWriter writer(limits);
    ASSERT_TRUE(writer.Append(Folder(), Row(1).substr(0, 10), std::time(nullptr)));
    // Empties the hand-off and makes the session's file, so the next refusal comes from the 65
    // bytes alone against the limit of 64, and the fault has a file to name.
    ASSERT_TRUE(writer.WaitUntilWritten(kBound));
    EXPECT_FALSE(writer.Append(Folder(), std::string(65, 'x'), std::time(nullptr)));
    const std::optional<JournalFault> fault = writer.TakeFault();
    ASSERT_TRUE(fault) << "known at once, without the disk";
    // Zero tells an overfull hand-off from a failed system call.
    EXPECT_EQ(fault->systemError, 0);
    EXPECT_EQ(fault->path, Sessions().at(0).path);
    // One byte would fit, but the session has already lost text and takes no more.
    EXPECT_FALSE(writer.Append(Folder(), "y", std::time(nullptr))) << "no gap in the journal";
    ASSERT_TRUE(writer.Shutdown(kBound));
    EXPECT_EQ(ReadBytes(Sessions().at(0).path), Row(1).substr(0, 10));
}

TEST_F(JournalWriterTest, AFolderRemovedWhileMeasuringIsFoundAtTheNextSync) {
    JournalWriterLimits limits;
    limits.syncDelay = 20ms;
    JournalWriter writer(limits);
    const std::string folder = Folder() + "/sesje";
    ASSERT_TRUE(writer.Append(folder, Row(1), std::time(nullptr)));
    ASSERT_TRUE(writer.WaitUntilWritten(kBound));
    // On Linux a file removed while open still takes writes, so writing row 2 need not fail; the
    // loss shows when the path is looked up again.
    fs::remove_all(folder);
    // Either result is right: with a sync after 20 ms the fault may be known before this call.
    writer.Append(folder, Row(2), std::time(nullptr));
    const std::optional<JournalFault> fault = AwaitFault(writer);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->systemError, ENOENT);
    EXPECT_EQ(fs::path(fault->path).parent_path(), folder);
}

TEST_F(JournalWriterTest, ShutdownEndsTheOpenSession) {
    {
        JournalWriter writer;
        // No wait follows, so the destructor has to write the pending row as well as end the
        // session.
        ASSERT_TRUE(writer.Append(Folder(), Row(1), std::time(nullptr)));
    }  // the destructor shuts down
    const std::vector<SessionEntry> sessions = Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].state, SessionState::Finished);
    EXPECT_EQ(ReadBytes(sessions[0].path), Row(1));
}

}  // namespace
}  // namespace zek::measure

// The alarms' events of a session: handed to the journal's writer, they reach an events file
// beside the session's journal, begun when the first events come; nothing without a journal.

#include "measure/session_recorder.h"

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
#include "measure/record_parser.h"
#include "support/scratch_folder.h"

namespace zek::measure {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Feeds a SessionRecorder with stored records and alarm events, then reads the journal and the
// events file it leaves for each session. StoreRecord parses a record into the fixture's table and
// tells the recorder how many rows are new; RecordEvents hands over the file's opening text along
// with the events. Files are read only after WaitUntilWritten or Close, because the writing
// happens behind the caller. The place given to the recorder decides whether anything is written
// at all.
constexpr std::chrono::milliseconds kBound{5000};
// The literal is split because a hex escape takes every hex digit after it: joined, the c of czas
// would become part of the last escape.
constexpr std::string_view kFileStart = "\xEF\xBB\xBF" "czas;zdarzenie\r\n";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing events file also reads as empty, so its absence is checked with fs::exists.
std::string EventsOf(const SessionEntry& session) {
    return ReadBytes(SessionCompanionPath(session.path, kEventsFileEnding));
}

class SessionEventsTest : public testing::Test {
protected:
    // The subfolder is not made here, so its existence tells whether the recorder wrote anything.
    std::string Folder() const { return scratch_.path().string() + "/sesje"; }
    std::vector<SessionEntry> Sessions() const { return ListSessions(Folder()); }

    // A record stored at a tick, handed to the recorder as the receive path does.
    void StoreRecord(SessionRecorder& recorder, int number) {
        // T1 carries the record's number, so a row can be found in a journal by its text: record 3
        // gives T1=+ 3.5. The padding gives five digits only for numbers below 10.
        const std::string record = "N:0000" + std::to_string(number) + " T1=+ " +
                                   std::to_string(number) + ".5 T2=+ 2.0 T3=+ 3.0 T4=+ 4.0 T5=+ 5.0 T6=+ 6.0"
                                   " T7=+ 7.0 T8=+ 8.0C\r\n";
        const ParseOutcome parsed = ParsePending(record, table_);
        ASSERT_EQ(parsed.rowsWritten, 1u);
        // The table keeps the rows of earlier calls and sessions, so the count is what marks the
        // new one.
        recorder.RecordsStored(table_, parsed.rowsWritten);
    }

    // The folder is copied into the function, which gives the same answer whenever the recorder
    // asks.
    SessionRecorder::PlaceSource Place(bool enabled) const {
        return [enabled, folder = Folder()] { return JournalPlace{enabled, folder}; };
    }

    test::ScratchFolder scratch_;
    MeasurementTable table_;
};

TEST_F(SessionEventsTest, EventsGoBesideTheirSessionsJournalBegunOnceEach) {
    SessionRecorder recorder(Place(true));
    // Before any row: the events open the session, and its rows join it.
    recorder.RecordEvents(kFileStart, "powyżej 1\r\n");
    StoreRecord(recorder, 1);
    recorder.RecordEvents(kFileStart, "koniec 1\r\npotwierdzony 1\r\n");
    // Empty events must add nothing, not even a second opening text.
    recorder.RecordEvents(kFileStart, "");
    ASSERT_TRUE(recorder.WaitUntilWritten(kBound));
    std::vector<SessionEntry> sessions = Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(EventsOf(sessions[0]),
              std::string(kFileStart) + "powyżej 1\r\nkoniec 1\r\npotwierdzony 1\r\n");
    EXPECT_NE(ReadBytes(sessions[0].path).find("T1=+ 1.5"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(SessionCompanionPath(sessions[0].path, kEventsFileEnding).c_str(), &info), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "as private as the journal";

    // A session of rows alone has no events file; the next events begin a file of their own.
    recorder.EndSession();
    StoreRecord(recorder, 2);
    recorder.EndSession();
    // Here the row comes before the events, the reverse of the first session; both orders must end
    // in one session.
    StoreRecord(recorder, 3);
    recorder.RecordEvents(kFileStart, "poniżej 3\r\n");
    recorder.Close();

    sessions = Sessions();
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_FALSE(fs::exists(SessionCompanionPath(sessions[1].path, kEventsFileEnding)));
    EXPECT_EQ(EventsOf(sessions[2]), std::string(kFileStart) + "poniżej 3\r\n");
    EXPECT_NE(ReadBytes(sessions[2].path).find("T1=+ 3.5"), std::string::npos);
    EXPECT_EQ(EventsOf(sessions[0]).size(),
              kFileStart.size() + std::string("powyżej 1\r\nkoniec 1\r\npotwierdzony 1\r\n").size())
        << "an ended session's file gets nothing more";
    for (const SessionEntry& session : sessions) EXPECT_EQ(session.state, SessionState::Finished);
    EXPECT_FALSE(recorder.TakeFault());
}

TEST_F(SessionEventsTest, WithTheJournalOffNothingIsWritten) {
    SessionRecorder recorder(Place(false));
    recorder.RecordEvents(kFileStart, "powyżej 1\r\n");
    StoreRecord(recorder, 1);
    recorder.Close();
    // The folder itself is absent, so neither a journal nor an events file was begun.
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(SessionEventsTest, AnEventsFileThatCannotBeMadeIsToldOnceAndTheRowsGoOn) {
    SessionRecorder recorder(Place(true));
    StoreRecord(recorder, 1);
    // The journal must exist before its path can be listed, and the events path is derived from it
    // while the session still runs.
    ASSERT_TRUE(recorder.WaitUntilWritten(kBound));
    const std::string journal = Sessions().at(0).path;
    const std::string events = SessionCompanionPath(journal, kEventsFileEnding);
    fs::create_directory(events);  // something of another's in the way

    recorder.RecordEvents(kFileStart, "powyżej 1\r\n");
    StoreRecord(recorder, 2);
    // A second batch after the failure: it must not raise a second fault. Both batches are handled
    // before the fault is taken, so a repeat would show.
    recorder.RecordEvents(kFileStart, "koniec 2\r\n");
    ASSERT_TRUE(recorder.WaitUntilWritten(kBound));
    const std::optional<JournalFault> fault = recorder.TakeFault();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->path, events);
    // EEXIST shows that the events file is created only where nothing has its name; what is there
    // is not opened.
    EXPECT_EQ(fault->systemError, EEXIST);
    EXPECT_FALSE(recorder.TakeFault()) << "told once";
    StoreRecord(recorder, 3);
    recorder.Close();
    const std::string rows = ReadBytes(journal);
    // Row 2 was stored between the two failed batches and row 3 after the fault was taken; both
    // must be in the same journal.
    EXPECT_NE(rows.find("T1=+ 2.5"), std::string::npos);
    EXPECT_NE(rows.find("T1=+ 3.5"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(events));
}

}  // namespace
}  // namespace zek::measure

#pragma once
// The session journal on disk: one file per measuring session in the journal folder, holding
// the session's rows in the measurement file format, so that the ordinary load reads it.
//
// A session's end is recorded beside its file, never in it: an empty marker file of the same
// name with another ending. Bytes of our own inside the journal would become cells when the
// file is loaded, and a rename would change the name the user finds the session by. A marker
// costs one create and is as durable as the folder.

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zek::measure {

inline constexpr const char* kJournalSwitchVariable = "ZEK6418_JOURNAL";
inline constexpr const char* kJournalDirVariable = "ZEK6418_JOURNAL_DIR";
// Without the journal folder variable, journals go below this one's folder.
inline constexpr const char* kDataHomeVariable = "XDG_DATA_HOME";
// The most sessions kept at start; older ones go, unless they still wait to be offered.
inline constexpr std::size_t kSessionsKept = 50;

// Where journals go, from the environment's values (null: not set).
struct JournalPlace {
    bool enabled = false;  // off by ZEK6418_JOURNAL=0, or when no folder can be named
    std::string folder;
};
JournalPlace JournalPlaceFrom(const char* journalSwitch, const char* journalDir,
                              const char* xdgDataHome, const char* home);
JournalPlace JournalPlaceFromEnvironment();

// "sesja-YYYY-MM-DD_HH-MM-SS.txt" at the given local time; a later `sequence` (1, 2, ...)
// adds "_2", "_3", ... for a session begun in the same second as one already on disk.
std::string SessionFileName(const std::tm& localTime, unsigned sequence = 0);

// The alarms' events of a session, in a file beside its journal that goes with it.
inline constexpr std::string_view kEventsFileEnding = ".zdarzenia.csv";

// A file kept beside a session's journal: the journal's path with its ".txt" ending replaced
// by `ending` (a path without that ending gets `ending` added).
std::string SessionCompanionPath(const std::string& journalPath, std::string_view ending);
// Creates that file, private to the user like the journal, and open for appending; never an
// existing file, never through a symbolic link. The descriptor, or -1 with errno set.
int CreateCompanionFile(const std::string& journalPath, std::string_view ending);

// A new journal file, open for appending and locked, so that another start of the program
// sees the session as running. Never an existing file, never through a symbolic link.
struct CreatedJournal {
    int fd = -1;
    std::string path;     // of the file, or of what could not be created
    int systemError = 0;  // errno of the failure
    bool ok() const { return fd >= 0; }
};
// Makes the folder and every missing one above it, private to the user; false with errno set
// when it cannot be made or is not a folder.
bool MakeJournalFolder(const std::string& folder);
// Creates the folder when missing, then the first free name for `firstRow`.
CreatedJournal CreateSessionFile(const std::string& folder, std::time_t firstRow);

enum class SessionState {
    Finished,       // the program ended it
    CutOff,         // ended by a crash, a kill or a power cut, not yet offered
    CutOffOffered,  // cut off, and its rows were offered at a start
    Running,        // another program has it open
};

struct SessionEntry {
    std::string path;
    SessionState state = SessionState::CutOff;
};

// The journal files of the folder, oldest first. Anything else there is left alone.
std::vector<SessionEntry> ListSessions(const std::string& folder);

// Records beside the journal that the program ended the session.
bool MarkFinished(const std::string& journalPath);
// Records that a cut-off session was offered, so that no start asks again.
bool MarkOffered(const std::string& journalPath);

// Deletes, with their markers and events files, the sessions beyond the `kept` newest that are
// finished or offered; returns how many went.
std::size_t TidySessions(const std::string& folder, std::size_t kept = kSessionsKept);

// The newest session when it was cut off and not yet offered.
std::optional<std::string> UnofferedCutOffSession(const std::string& folder);

// The rows of a cut-off session, ready for the loader: its whole rows (a row cut off at the
// file's end left out), or its newest kMaxLoadRows when the load would not take all.
struct SessionRows {
    bool ok = false;
    int systemError = 0;
    std::string text;
    std::size_t rowsInSession = 0;
    std::size_t rowsKept = 0;
    bool newestOnly() const { return rowsKept < rowsInSession; }
};
SessionRows ReadSessionRows(const std::string& journalPath);

}  // namespace zek::measure

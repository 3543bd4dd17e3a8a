#pragma once
// The session journal's own thread: the GUI thread hands it the bytes of the rows stored at a
// tick and goes on at once; the thread writes them at once and syncs soon after, so a slow or
// stalled disk costs the journal, never the table.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "measure/journal_file.h"

namespace zek::measure {

// Why a session stopped being journaled: where, and the errno; 0 when the disk did not keep
// up and the bytes waiting for it outgrew the hand-off.
struct JournalFault {
    std::string path;
    int systemError = 0;
};
// Why, in words for the user (UTF-8): the system's text of the errno, or that the disk did
// not keep up.
const char* FaultReason(const JournalFault& fault);

struct JournalWriterLimits {
    // Bytes handed over and not yet written: hours of records at the thermometer's rate.
    std::size_t maxPendingBytes = 4 * 1024 * 1024;
    // A write reaches the disk's own storage at most this long after it was made.
    std::chrono::milliseconds syncDelay{1000};
};

// How a session's file is made and how its end is recorded: by default a new journal file in
// the folder handed over, ended by its marker. Another kind of file (one appended to) gives
// its own.
struct JournalFiles {
    std::function<CreatedJournal(const std::string& folder, std::time_t firstRow)> create =
        CreateSessionFile;
    std::function<void(const std::string& path)> recordEnd = [](const std::string& path) {
        MarkFinished(path);
    };
};

class JournalWriter {
public:
    explicit JournalWriter(JournalWriterLimits limits = {}, JournalFiles files = {});
    // Ends the thread as Shutdown() does, with a short bound.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // The calls below never wait for the disk: they only take a lock the thread holds for
    // moments, never across a file operation.

    // Rows of the open session, or of a new one in `folder` named for `firstRow` when none is
    // open. Returns false when the session has failed and the rows are not journaled.
    bool Append(const std::string& folder, std::string bytes, std::time_t firstRow);
    // Event lines of the open session, or of a new one as Append opens it at `now`: appended
    // to the session's events file, made beginning with `fileStart` when its first events
    // come. Returns false when the session has failed.
    bool AppendEvents(const std::string& folder, std::string fileStart, std::string lines,
                      std::time_t now);
    // Closes the open session: its last bytes are written and synced and its end recorded.
    void EndSession();
    // An empty string, with room from bytes already written when there is one: the next
    // hand-off fills it without asking the allocator for fresh memory at every tick.
    std::string SpareBuffer();
    // The first fault of a session, once; empty when nothing new went wrong.
    std::optional<JournalFault> TakeFault();

    // Waits, at most `bound`, until everything handed over has been written; for tests and
    // the program's close.
    bool WaitUntilWritten(std::chrono::milliseconds bound);
    // Ends the open session, waits at most `bound` for the thread to finish and lets it go.
    // A thread stuck in the disk is left to end with the process. Returns whether it ended.
    bool Shutdown(std::chrono::milliseconds bound);

    // What the callers and the thread share; the thread keeps it alive after a Shutdown that
    // let it go.
    struct Shared;
    // One hand-over to the thread.
    struct Item;

private:
    bool HandOver(Item item);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace zek::measure

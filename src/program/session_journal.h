#pragma once
// The session journal as the program drives it: at every rxTimer tick the rows stored at that
// tick go, as file bytes, to the journal's writer thread; the table never waits for the disk.
// A session is the rows stored from one of its ends to the next: a clear, a load, a new search
// and the close end one, and as rows come only after a search found the thermometer, a
// session also begins there.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

#include "measure/journal_file.h"
#include "measure/measurement_table.h"
#include "measure/session_recorder.h"

namespace zek::program {

class SessionJournal {
public:
    // After the record parser stored `records` rows at a tick: hands their bytes over.
    void RecordsStored(const measure::MeasurementTable& table, std::size_t records);
    // The alarms' events file lines of the open session (made at its first event).
    void RecordEvents(std::string_view lines);
    // The next row stored begins a new session.
    void EndSession();
    // At the program's close: ends the session and gives the writer a moment to finish.
    void Close();

    // Whether the open session's rows go to disk.
    bool Journaling() const { return recorder_.Journaling(); }

    // The warning of a session whose journal failed, once no modal dialog is open.
    void ShowPendingWarning();

    // Everything handed over has reached the file; false when `bound` passed first.
    bool WaitUntilWritten(std::chrono::milliseconds bound);

private:
    // The place is read from the environment at each session's start.
    measure::SessionRecorder recorder_{measure::JournalPlaceFromEnvironment};
    std::optional<measure::JournalFault> unshownFault_;
};

}  // namespace zek::program

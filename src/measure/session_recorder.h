#pragma once
// A measuring session as it goes to the journal, without a screen: at every tick the rows the
// record parser stored go, as file bytes, to the journal's writer thread, so the caller never
// waits for the disk. The window and the logger both keep their sessions with it.
//
// A session lasts as long as the table's contents do, so that what a crash leaves on disk is
// what the table held: a clear, a load and the close end it; a new search and a device that
// comes back go on with it; a session taken back after a crash begins the next one with its
// rows, and the rows measured after them join it. Its place is looked up at its start, so
// that a changed place counts from the next session on.

#include <chrono>
#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "measure/journal_file.h"
#include "measure/journal_folder_check.h"
#include "measure/journal_writer.h"
#include "measure/measurement_table.h"

namespace zek::measure {

class SessionRecorder {
public:
    using PlaceSource = std::function<JournalPlace()>;

    // Without a place source the place is read from the environment, as the window does.
    explicit SessionRecorder(PlaceSource place = JournalPlaceFromEnvironment);

    // After the record parser stored `records` rows at a tick: hands their bytes over.
    void RecordsStored(const MeasurementTable& table, std::size_t records);
    // The table was just filled with a cut-off session's rows: they begin a session at once,
    // named for `firstRow`, the time the cut-off session began.
    void BeginWithTable(const MeasurementTable& table, std::time_t firstRow);
    // Lines of the alarms' events file (kEventsFileEnding beside the session's journal), made
    // beginning with `fileStart` when the session's first events come. Events before any row
    // open the session as a row would: its journal is named for their time.
    void RecordEvents(std::string_view fileStart, std::string_view lines);
    // The next row stored begins a new session; this one's end is recorded.
    void EndSession();
    // At the close: ends the session and gives the writer a bounded moment to finish.
    void Close();

    // Whether the open session's rows go to disk.
    bool Journaling() const { return sessionOpen_ && journaling_; }

    // The folder is not the user's alone: nothing is journaled for the rest of the run, and
    // the next TakeFault() tells why.
    void Refuse(const FolderCheck& check);
    // Why journaling stopped, once; empty when nothing new went wrong.
    std::optional<JournalFault> TakeFault();

    // Everything handed over has reached the file; false when `bound` passed first.
    bool WaitUntilWritten(std::chrono::milliseconds bound);

private:
    // Opens the session when none is; whether its rows and events go to disk.
    bool OpenSession();

    PlaceSource place_;
    std::unique_ptr<JournalWriter> writer_;
    bool sessionOpen_ = false;
    // Of the open session: whether it is journaled, and where.
    bool journaling_ = false;
    std::string folder_;
    // Set for the whole run once a folder was found not to be the user's alone.
    bool refused_ = false;
    std::optional<JournalFault> refusal_;
};

}  // namespace zek::measure

#pragma once
// A measuring session as it goes to the journal: the rows the record parser stored at a tick
// go, as file bytes, to the journal's writer thread, so the caller never waits for the disk.
// A session runs from the first row after an end to the next end; its place is looked up at
// its start, so that a changed place counts from the next session on.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "measure/journal_file.h"
#include "measure/journal_writer.h"
#include "measure/measurement_table.h"

namespace zek::measure {

class SessionRecorder {
public:
    using PlaceSource = std::function<JournalPlace()>;

    explicit SessionRecorder(PlaceSource place);

    // After the record parser stored `records` rows at a tick: hands their bytes over.
    void RecordsStored(const MeasurementTable& table, std::size_t records);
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

    // The first fault of a session, once; empty when nothing new went wrong.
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
};

}  // namespace zek::measure

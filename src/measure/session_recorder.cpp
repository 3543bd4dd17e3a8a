/*
 * Turns stored rows and alarm events into appends for a journal writer it makes on first need.
 * Both kinds of input pass through OpenSession, which asks for the place once per session and
 * keeps the answer until EndSession, while the writer itself lives on across sessions until Close.
 */
#include "measure/session_recorder.h"

#include <ctime>
#include <utility>

#include "measure/measurement_file.h"

namespace zek::measure {

namespace {

// The close waits this long at most for the last rows and the session's end to be on disk.
constexpr std::chrono::milliseconds kCloseBound{2000};

}  // namespace

SessionRecorder::SessionRecorder(PlaceSource place) : place_(std::move(place)) {}

void SessionRecorder::RecordsStored(const MeasurementTable& table, std::size_t records) {
    // The order of the tests matters: a tick without rows must not open a session.
    if (records == 0 || !OpenSession()) return;
    std::string bytes = writer_->SpareBuffer();
    AppendLatestRecords(table, records, bytes);
    writer_->Append(folder_, std::move(bytes), std::time(nullptr));
}

void SessionRecorder::RecordEvents(std::string_view fileStart, std::string_view lines) {
    if (lines.empty() || !OpenSession()) return;
    writer_->AppendEvents(folder_, std::string(fileStart), std::string(lines), std::time(nullptr));
}

bool SessionRecorder::OpenSession() {
    if (!sessionOpen_) {
        const JournalPlace place = place_();
        sessionOpen_ = true;
        journaling_ = place.enabled;
        folder_ = place.folder;
    }
    // With journaling off no writer is made; the session still counts as open, so the place is not
    // asked for again.
    if (journaling_ && !writer_) writer_ = std::make_unique<JournalWriter>();
    return journaling_;
}

void SessionRecorder::EndSession() {
    sessionOpen_ = false;
    if (writer_) writer_->EndSession();
}

void SessionRecorder::Close() {
    // The end goes to the writer before the shutdown, so the bounded wait covers it too.
    EndSession();
    if (writer_) writer_->Shutdown(kCloseBound);
    writer_.reset();
}

std::optional<JournalFault> SessionRecorder::TakeFault() {
    return writer_ ? writer_->TakeFault() : std::nullopt;
}

bool SessionRecorder::WaitUntilWritten(std::chrono::milliseconds bound) {
    return !writer_ || writer_->WaitUntilWritten(bound);
}

}  // namespace zek::measure

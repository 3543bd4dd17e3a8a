#include "measure/session_recorder.h"

#include <utility>

#include "measure/measurement_file.h"

namespace zek::measure {

namespace {
// The close waits this long at most for the last rows and the session's end to be on disk.
constexpr std::chrono::milliseconds kCloseBound{2000};
}  // namespace

SessionRecorder::SessionRecorder(PlaceSource place) : place_(std::move(place)) {}

bool SessionRecorder::OpenSession() {
    if (!sessionOpen_) {
        // Read at each session's start, so that a changed place counts from the next one.
        const JournalPlace place = place_();
        sessionOpen_ = true;
        journaling_ = place.enabled && !refused_;
        folder_ = place.folder;
    }
    if (journaling_ && !writer_) writer_ = std::make_unique<JournalWriter>();
    return journaling_;
}

void SessionRecorder::RecordsStored(const MeasurementTable& table, std::size_t records) {
    if (records == 0 || !OpenSession()) return;
    std::string bytes = writer_->SpareBuffer();
    AppendLatestRecords(table, records, bytes);
    writer_->Append(folder_, std::move(bytes), std::time(nullptr));
}

void SessionRecorder::RecordEvents(std::string_view fileStart, std::string_view lines) {
    if (lines.empty() || !OpenSession()) return;
    writer_->AppendEvents(folder_, std::string(fileStart), std::string(lines), std::time(nullptr));
}

void SessionRecorder::BeginWithTable(const MeasurementTable& table, std::time_t firstRow) {
    EndSession();
    if (table.RowCount() == 0 || !OpenSession()) return;
    writer_->Append(folder_, SerializeTable(table), firstRow);
}

void SessionRecorder::EndSession() {
    sessionOpen_ = false;
    if (writer_) writer_->EndSession();
}

void SessionRecorder::Close() {
    EndSession();
    if (writer_) writer_->Shutdown(kCloseBound);
    writer_.reset();
}

void SessionRecorder::Refuse(const FolderCheck& check) {
    refused_ = true;
    journaling_ = false;
    refusal_ = JournalFault{check.path, 0, check.trust};
}

std::optional<JournalFault> SessionRecorder::TakeFault() {
    std::optional<JournalFault> fault = std::exchange(refusal_, std::nullopt);
    if (!fault && writer_) fault = writer_->TakeFault();
    // A folder found not to be the user's alone stays untrusted for the run.
    if (fault && fault->trust != FolderTrust::Trusted) {
        refused_ = true;
        journaling_ = false;
    }
    return fault;
}

bool SessionRecorder::WaitUntilWritten(std::chrono::milliseconds bound) {
    return !writer_ || writer_->WaitUntilWritten(bound);
}

}  // namespace zek::measure

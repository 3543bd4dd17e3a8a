#include "program/session_journal.h"

#include <cstring>
#include <ctime>

#include <wx/msgdlg.h>
#include <wx/strconv.h>

#include "measure/journal_file.h"
#include "measure/measurement_file.h"
#include "program/modal_dialog_watch.h"

namespace zek::program {

namespace {

// The close waits this long at most for the last rows and the session's end to be on disk.
constexpr std::chrono::milliseconds kCloseBound{2000};

constexpr const char* kWarningText = "Nie można zapisywać dziennika sesji pomiarowej:\n";
constexpr const char* kWarningAdvice =
    "\nPomiary są nadal zbierane w tabeli; zapisz je ręcznie.";
constexpr const char* kDiskTooSlowReason = "zapis na dysk nie nadąża za pomiarami";

wxString WarningText(const measure::JournalFault& fault) {
    const char* reason =
        fault.systemError != 0 ? std::strerror(fault.systemError) : kDiskTooSlowReason;
    return wxString::FromUTF8(kWarningText) + wxString(fault.path.c_str(), *wxConvFileName) +
           "\n" + wxString::FromUTF8(reason) + wxString::FromUTF8(kWarningAdvice);
}

}  // namespace

void SessionJournal::RecordsStored(const measure::MeasurementTable& table, std::size_t records) {
    if (records == 0) return;
    if (!sessionOpen_) {
        // Read at each session's start, so that a changed setting counts from the next one.
        const measure::JournalPlace place = measure::JournalPlaceFromEnvironment();
        sessionOpen_ = true;
        journaling_ = place.enabled;
        folder_ = place.folder;
    }
    if (!journaling_) return;
    if (!writer_) writer_ = std::make_unique<measure::JournalWriter>();
    std::string bytes = writer_->SpareBuffer();
    measure::AppendLatestRecords(table, records, bytes);
    writer_->Append(folder_, std::move(bytes), std::time(nullptr));
}

void SessionJournal::EndSession() {
    sessionOpen_ = false;
    if (writer_) writer_->EndSession();
}

void SessionJournal::Close() {
    EndSession();
    if (writer_) writer_->Shutdown(kCloseBound);
    writer_.reset();
}

void SessionJournal::ShowPendingWarning() {
    if (writer_ && !unshownFault_) unshownFault_ = writer_->TakeFault();
    if (!unshownFault_ || ModalDialogOpen()) return;
    const measure::JournalFault fault = *std::exchange(unshownFault_, std::nullopt);
    wxMessageDialog(nullptr, WarningText(fault), wxString::FromUTF8("Uwaga"),
                    wxOK | wxICON_WARNING)
        .ShowModal();
}

bool SessionJournal::WaitUntilWritten(std::chrono::milliseconds bound) {
    return !writer_ || writer_->WaitUntilWritten(bound);
}

}  // namespace zek::program

/*
 * Passes the session's rows, event lines and close on to the recorder, and turns a failed journal
 * into a warning box. A fault moves from the recorder into unshownFault_, waits there while a
 * modal dialog is open, and is taken out just before its own box opens.
 */
#include "program/session_journal.h"

#include <wx/msgdlg.h>
#include <wx/strconv.h>

#include "alarm/events_file.h"
#include "program/modal_dialog_watch.h"

namespace zek::program {

namespace {

constexpr const char* kWarningText = "Nie można zapisywać dziennika sesji pomiarowej:\n";
constexpr const char* kWarningAdvice =
    "\nPomiary są nadal zbierane w tabeli; zapisz je ręcznie.";

wxString WarningText(const measure::JournalFault& fault) {
    const char* reason = measure::FaultReason(fault);
    return wxString::FromUTF8(kWarningText) + wxString(fault.path.c_str(), *wxConvFileName) +
           "\n" + wxString::FromUTF8(reason) + wxString::FromUTF8(kWarningAdvice);
}

}  // namespace

void SessionJournal::RecordsStored(const measure::MeasurementTable& table, std::size_t records) {
    recorder_.RecordsStored(table, records);
}

void SessionJournal::RecordEvents(std::string_view lines) {
    recorder_.RecordEvents(alarm::EventsFileStart(), lines);
}

void SessionJournal::EndSession() { recorder_.EndSession(); }

void SessionJournal::Close() { recorder_.Close(); }

void SessionJournal::ShowPendingWarning() {
    // A fault already waiting is kept; the recorder is asked for another only once this one has
    // been taken for display.
    if (!unshownFault_) unshownFault_ = recorder_.TakeFault();
    if (!unshownFault_ || ModalDialogOpen()) return;
    // Emptied before ShowModal: its nested event loop may bring a second call here, which must not
    // find the same fault again.
    const measure::JournalFault fault = *std::exchange(unshownFault_, std::nullopt);
    wxMessageDialog(nullptr, WarningText(fault), wxString::FromUTF8("Uwaga"),
                    wxOK | wxICON_WARNING)
        .ShowModal();
}

bool SessionJournal::WaitUntilWritten(std::chrono::milliseconds bound) {
    return recorder_.WaitUntilWritten(bound);
}

}  // namespace zek::program

// The main window's side of the session journal: the offer of a cut-off session at start and
// the journal's warnings.

#include <string>

#include "measure/journal_file.h"
#include "program/message_box.h"
#include "program/obsluga_uart.h"
#include "program/program_state.h"
#include "ui/zek6418_frame.h"

using zek::program::state;

void ZEK6418Frame::OfferUnfinishedSession() {
    namespace measure = zek::measure;
    const measure::JournalPlace place = measure::JournalPlaceFromEnvironment();
    if (!place.enabled) return;
    if (const std::optional<std::string> path = measure::UnofferedCutOffSession(place.folder)) {
        const measure::SessionRows rows = measure::ReadSessionRows(*path);
        const bool holdsRows = rows.ok && rows.rowsKept > 0;
        const bool load =
            holdsRows &&
            zek::program::ShowMessageBox("Poprzednia sesja pomiarowa nie została zakończona.\n"
                                         "Wczytać jej pomiary do tabeli?",
                                         "Pytanie", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION) ==
                wxID_YES;
        // Asked once, whatever the answer; a session without a row has nothing to offer.
        if (rows.ok) measure::MarkOffered(*path);
        if (load) ObslugaUART().LoadSessionRows(rows);
    }
    measure::TidySessions(place.folder);
}

void ZEK6418Frame::OnIdle(wxIdleEvent& event) {
    state().journal.ShowPendingWarning();
    state().fullTableNotice.ShowPending();
    event.Skip();
}

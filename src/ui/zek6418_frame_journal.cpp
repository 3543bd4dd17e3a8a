// The main window's side of the session journal: the offer of the sessions cut off earlier,
// in a bar that blocks nothing, and the journal's warnings.

#include <wx/infobar.h>

#include "measure/journal_file.h"
#include "measure/polish_plural.h"
#include "program/message_box.h"
#include "program/obsluga_uart.h"
#include "program/program_state.h"
#include "program/session_journal.h"
#include "ui/control_ids.h"
#include "ui/zek6418_frame.h"

using zek::program::state;

namespace {

wxString OfferText(const zek::measure::SessionOffer& offer) {
    const char* noun = zek::measure::PolishPlural(offer.rows, "pomiar", "pomiary", "pomiarów");
    return wxString::FromUTF8("Poprzednia sesja pomiarowa (" + offer.startText + ", " +
                              std::to_string(offer.rows) + " " + noun +
                              ") nie została zakończona.");
}

}  // namespace

void ZEK6418Frame::OfferUnfinishedSessions() {
    namespace measure = zek::measure;
    const measure::JournalPlace place = measure::JournalPlaceFromEnvironment();
    if (!place.enabled) return;
    measure::StartOffers offers = measure::PrepareSessionOffers(place.folder);
    if (!offers.check.ok()) {
        state().journal.Refuse(offers.check);
        return;
    }
    sessionOffers_ = std::move(offers.sessions);
    ShowNextSessionOffer();
}

void ZEK6418Frame::ShowNextSessionOffer() {
    if (sessionOffers_.empty()) {
        m_sessionOfferBar->Dismiss();
        return;
    }
    m_sessionOfferBar->ShowMessage(OfferText(sessionOffers_.front()), wxICON_QUESTION);
}

void ZEK6418Frame::OnSessionOffer(wxCommandEvent& event) {
    namespace measure = zek::measure;
    if (sessionOffers_.empty()) return;
    const std::string path = sessionOffers_.front().path;
    if (event.GetId() == zek::ui::kOfferLoadSession) {
        // Rows measured meanwhile go only after the same question a load asks.
        if (!StopMeasuringForLoad()) return;
        const measure::SessionRows rows = measure::ReadSessionRows(path);
        if (!rows.ok) {
            // Gone or unreadable since the start: the offer stays for a later start.
            zek::program::ShowMessageBox("Błąd otwarcia pliku", "BŁĄD", wxOK | wxICON_ERROR);
            sessionOffers_.erase(sessionOffers_.begin());
            ShowNextSessionOffer();
            return;
        }
        ObslugaUART().LoadSessionRows(rows, measure::SessionStartTime(path));
        ShowSensorState();
    }
    // Offered once, whatever the answer.
    measure::MarkOffered(path);
    sessionOffers_.erase(sessionOffers_.begin());
    ShowNextSessionOffer();
}

void ZEK6418Frame::OnIdle(wxIdleEvent& event) {
    zek::program::ShowPendingJournalWarning();
    state().fullTableNotice.ShowPending();
    state().publisher.ShowPending();
    event.Skip();
}

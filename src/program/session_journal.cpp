#include "program/session_journal.h"

#include <wx/msgdlg.h>
#include <wx/strconv.h>

#include "measure/journal_writer.h"
#include "program/modal_dialog_watch.h"
#include "program/program_state.h"

namespace zek::program {

namespace {

constexpr const char* kWarningText = "Nie można zapisywać dziennika sesji pomiarowej:\n";
constexpr const char* kWarningAdvice =
    "\nPomiary są nadal zbierane w tabeli; zapisz je ręcznie.";
constexpr const char* kUntrustedText = "Katalog dziennika sesji pomiarowych nie jest bezpieczny:\n";
constexpr const char* kUntrustedOutcome =
    "\nDziennik jest wyłączony do końca pracy programu, a sesji z tego katalogu "
    "nie proponuje się do wczytania.";

wxString WarningText(const measure::JournalFault& fault) {
    const wxString path(fault.path.c_str(), *wxConvFileName);
    const wxString reason = wxString::FromUTF8(measure::FaultReason(fault));
    if (fault.trust != measure::FolderTrust::Trusted) {
        return wxString::FromUTF8(kUntrustedText) + path + "\n" + reason +
               wxString::FromUTF8(kUntrustedOutcome);
    }
    return wxString::FromUTF8(kWarningText) + path + "\n" + reason +
           wxString::FromUTF8(kWarningAdvice);
}

}  // namespace

void ShowPendingJournalWarning() {
    if (ModalDialogOpen()) return;
    const std::optional<measure::JournalFault> fault = state().journal.TakeFault();
    if (!fault) return;
    wxMessageDialog(nullptr, WarningText(*fault), wxString::FromUTF8("Uwaga"),
                    wxOK | wxICON_WARNING)
        .ShowModal();
}

}  // namespace zek::program

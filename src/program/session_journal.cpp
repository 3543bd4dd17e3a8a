#include "program/session_journal.h"

#include <cstring>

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
constexpr const char* kDiskTooSlowReason = "zapis na dysk nie nadąża za pomiarami";
constexpr const char* kUntrustedText = "Katalog dziennika sesji pomiarowych nie jest bezpieczny:\n";
constexpr const char* kUntrustedOutcome =
    "\nDziennik jest wyłączony do końca pracy programu, a sesji z tego katalogu "
    "nie proponuje się do wczytania.";

const char* UntrustedReason(measure::FolderTrust trust) {
    using measure::FolderTrust;
    switch (trust) {
        case FolderTrust::NotAFolder: return "To nie jest katalog.";
        case FolderTrust::FolderOwnedByOther: return "Katalog należy do innego użytkownika.";
        case FolderTrust::FolderWritableByOthers:
            return "Do katalogu mogą zapisywać inni użytkownicy.";
        case FolderTrust::FileOwnedByOther: return "Ten plik należy do innego użytkownika.";
        case FolderTrust::FileWritableByOthers:
            return "Do tego pliku mogą zapisywać inni użytkownicy.";
        case FolderTrust::Trusted: break;
    }
    return "";
}

wxString WarningText(const measure::JournalFault& fault) {
    const wxString path(fault.path.c_str(), *wxConvFileName);
    if (fault.trust != measure::FolderTrust::Trusted) {
        return wxString::FromUTF8(kUntrustedText) + path + "\n" +
               wxString::FromUTF8(UntrustedReason(fault.trust)) +
               wxString::FromUTF8(kUntrustedOutcome);
    }
    const char* reason =
        fault.systemError != 0 ? std::strerror(fault.systemError) : kDiskTooSlowReason;
    return wxString::FromUTF8(kWarningText) + path + "\n" + wxString::FromUTF8(reason) +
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

#pragma once
// Every message box of the program: modal, with no parent window; texts are UTF-8. A question's
// buttons speak Polish whatever the desktop's language.

#include <wx/filefn.h>
#include <wx/msgdlg.h>

namespace zek::program {

inline int ShowMessageBox(const wxString& message, const char* caption, long style) {
    wxMessageDialog dialog(nullptr, message, wxString::FromUTF8(caption), style);
    if ((style & wxYES_NO) != 0) dialog.SetYesNoLabels("Tak", "Nie");
    return dialog.ShowModal();
}

inline int ShowMessageBox(const char* message, const char* caption, long style) {
    return ShowMessageBox(wxString::FromUTF8(message), caption, style);
}

// The "BŁĄD" box of a file that could not be written: what failed (UTF-8, ending with ":"),
// the file's path and the reason.
inline void ShowWriteFailure(const char* what, const wxString& path, const wxString& reason) {
    ShowMessageBox(wxString::FromUTF8(what) + "\n" + path + "\n" + reason, "BŁĄD",
                   wxOK | wxICON_ERROR);
}

// The file dialog asked about the name as typed; a name the program lengthened asks here
// before a file of it is replaced. True when nothing is in the way or the user said yes.
inline bool MayReplace(const wxString& path) {
    return !wxFileExists(path) ||
           ShowMessageBox(wxString::FromUTF8("Plik o tej nazwie już istnieje:\n") + path +
                              wxString::FromUTF8("\nCzy go zastąpić?"),
                          "Pytanie", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxID_YES;
}

}  // namespace zek::program

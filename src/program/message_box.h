#pragma once
// Every message box of the program: modal, with no parent window; texts are UTF-8.

#include <wx/msgdlg.h>

namespace zek::program {

inline int ShowMessageBox(const char* message, const char* caption, long style) {
    wxMessageDialog dialog(nullptr, wxString::FromUTF8(message), wxString::FromUTF8(caption),
                           style);
    return dialog.ShowModal();
}

}  // namespace zek::program

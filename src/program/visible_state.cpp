/*
 * Reads program state back from texts on the window, so code that changes those texts changes the
 * answers given here.
 */
#include "program/visible_state.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include "program/program_state.h"

namespace zek::program {

bool StatusAllowsTrigger() {
    const wxTextCtrl* status = state().comStatusCtrl;
    // Only the first line counts, and "OK" anywhere in it is enough.
    return status && status->GetLineText(0).Contains(wxT("OK"));
}

wxString AutoRefreshOffLabel() { return wxString::FromUTF8("WŁĄCZ"); }

wxString AutoRefreshOnLabel() { return wxString::FromUTF8("WYŁĄCZ"); }

// Any label but the off one counts as on, an empty one too.
bool AutoRefreshIsOn(const wxButton& button) { return button.GetLabel() != AutoRefreshOffLabel(); }

}  // namespace zek::program

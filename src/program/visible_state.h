#pragma once
// Two rules the window keeps in its visible texts, read in one place: the status field says
// whether a thermometer was found, and the auto-refresh button's label says whether the
// automatic chart refresh is on.

#include <wx/string.h>

class wxButton;

namespace zek::program {

// A trigger may go out only while the status field holds "OK", which only a successful search
// writes there.
bool StatusAllowsTrigger();

// The button offers the opposite of the current state: "WŁĄCZ" while the refresh is off,
// "WYŁĄCZ" while it is on.
wxString AutoRefreshOffLabel();
wxString AutoRefreshOnLabel();
bool AutoRefreshIsOn(const wxButton& button);

}  // namespace zek::program

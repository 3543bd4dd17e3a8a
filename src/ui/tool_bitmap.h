#pragma once
// Toolbar pictures are read at run time from the folder Ikony. A missing or unreadable file is
// expected input (the program may be started from any folder), not a programming error.

#include <wx/bitmap.h>
#include <wx/string.h>

namespace zek::ui {

// Looks for `relativePath` (e.g. "Ikony/polacz.bmp") below the current folder, then next to
// the executable, then in the data folder of an installed tree (share/zek6418 beside bin/, or
// the folder the build was configured to install to). Without any, a neutral placeholder of
// toolbar size comes back, so the tool still shows and works.
wxBitmap LoadToolBitmap(const wxString& relativePath);

}  // namespace zek::ui

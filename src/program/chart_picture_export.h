#pragma once
// The chart as a picture for a report: a PNG file or the clipboard. The picture is the chart
// of the graphic page at the panel's size, composed off screen as the page draws it.

#include <wx/bitmap.h>
#include <wx/string.h>

namespace zek::program {

// Whether there is a chart to take: the table holds rows.
bool HasChartPicture();

// The chart of the table as it stands, at the chart panel's size, and put on the panel, so
// the screen shows the very picture taken. A table without any temperature gives the empty
// panel. Invalid without rows or without a panel of some size.
wxBitmap TakeChartPicture();

// Asks for a PNG file name (the dialog starts in `folder`) and writes the picture taken at
// the call, replacing the file as a whole; a failure gets the "BŁĄD" box.
void SaveChartPicture(const wxString& folder);

// Puts the picture on the clipboard; a clipboard that cannot be opened gets the "BŁĄD" box.
void CopyChartPicture();

}  // namespace zek::program

#pragma once
// In GTK's save dialog the typed name keeps its extension when the user picks another type;
// GTK users expect it to follow. This makes a ".txt" name become ".csv" and back as the
// measurement file and the spreadsheet types are picked.

class wxFileDialog;

namespace zek::program {

// For the lifetime of `dialog`, whose filter index 1 is the spreadsheet.
void MakeSaveNameFollowType(wxFileDialog& dialog);

}  // namespace zek::program

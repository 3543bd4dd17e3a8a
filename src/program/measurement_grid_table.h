#pragma once
// The grid's view of the measurement table. Cells are the exact bytes the device or a file
// gave; the grid shows each byte as one character, cuts a very long cell short on the screen
// only, and never changes them.

#include <array>
#include <cstddef>

#include <wx/grid.h>

#include "measure/measurement_table.h"

namespace zek::program {

class MeasurementGridTable : public wxGridTableBase {
public:
    // A cell shows at most this many characters: a longer one shows its first bytes and then
    // kCutMark, so drawing a cell costs the same however long a hand-made file made it.
    static constexpr std::size_t kMaxShownChars = 256;
    static constexpr wxChar kCutMark = 0x2026;  // "…"

    explicit MeasurementGridTable(const measure::MeasurementTable& table);

    int GetNumberRows() override { return shownRows_; }
    int GetNumberCols() override { return static_cast<int>(measure::kColumns); }
    wxString GetValue(int row, int col) override;
    // The user cannot edit cells and the program writes them through the core table.
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int row, int col) override;
    wxString GetColLabelValue(int col) override;
    void SetColLabelValue(int col, const wxString& label) override;

    // Brings the grid in line with the table after the core has changed it: rows are only
    // ever appended at the end or deleted from the front.
    void Sync();

private:
    const measure::MeasurementTable& table_;
    int shownRows_;
    std::array<wxString, measure::kColumns> colLabels_;
};

// The grid of the main window follows the program's table again.
void RefreshMeasurementGrid();

}  // namespace zek::program

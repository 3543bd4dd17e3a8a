#pragma once
// The grid's view of the measurement table. Cells are the exact bytes the device or a file
// gave; the grid shows each byte as one character and never changes them.

#include <array>
#include <cstdint>

#include <wx/grid.h>

#include "measure/measurement_table.h"

namespace zek::program {

class MeasurementGridTable : public wxGridTableBase {
public:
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
    // ever appended at the end or deleted from the front. Only what changed in view is
    // repainted, and a view that showed the last row moves on to show the new last row.
    void Sync();

private:
    // Repaints the rows in view written since the last look.
    void RepaintWrittenRowsInView(wxGrid& grid) const;

    const measure::MeasurementTable& table_;
    int shownRows_;
    std::size_t shownRowCount_ = 0;
    std::uint64_t shownStamp_ = measure::MeasurementTable::kEmptyRowStamp;
    std::array<wxString, measure::kColumns> colLabels_;
};

// The grid of the main window follows the program's table again.
void RefreshMeasurementGrid();
// The grid of the main window shows the table from its first row (after a load).
void ShowFirstMeasurementRow();

}  // namespace zek::program

#include "program/measurement_grid_table.h"

#include "program/program_state.h"

namespace zek::program {

MeasurementGridTable::MeasurementGridTable(const measure::MeasurementTable& table)
    : table_(table), shownRows_(static_cast<int>(table.Rows())) {}

wxString MeasurementGridTable::GetValue(int row, int col) {
    const std::string_view bytes =
        table_.Cell(static_cast<std::size_t>(row), static_cast<std::size_t>(col));
    // Latin-1 maps each byte to the character of the same number and back, so nothing is
    // lost on the way to the screen, bytes 0x80-0xFF included.
    if (bytes.size() <= kMaxShownChars) return wxString::From8BitData(bytes.data(), bytes.size());
    wxString shown = wxString::From8BitData(bytes.data(), kMaxShownChars - 1);
    shown += kCutMark;
    return shown;
}

bool MeasurementGridTable::IsEmptyCell(int row, int col) {
    return table_.Cell(static_cast<std::size_t>(row), static_cast<std::size_t>(col)).empty();
}

wxString MeasurementGridTable::GetColLabelValue(int col) {
    if (col < 0 || col >= GetNumberCols()) return wxEmptyString;
    return colLabels_[static_cast<std::size_t>(col)];
}

void MeasurementGridTable::SetColLabelValue(int col, const wxString& label) {
    if (col < 0 || col >= GetNumberCols()) return;
    colLabels_[static_cast<std::size_t>(col)] = label;
}

void MeasurementGridTable::Sync() {
    wxGrid* grid = GetView();
    const int rows = static_cast<int>(table_.Rows());
    if (grid && rows < shownRows_) {
        wxGridTableMessage deleted(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, shownRows_ - rows);
        shownRows_ = rows;
        grid->ProcessTableMessage(deleted);
    } else if (grid && rows > shownRows_) {
        wxGridTableMessage appended(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - shownRows_);
        shownRows_ = rows;
        grid->ProcessTableMessage(appended);
    }
    shownRows_ = rows;
    if (grid) grid->ForceRefresh();
}

void RefreshMeasurementGrid() {
    wxGrid* grid = program::state().measurementGrid;
    if (!grid) return;
    if (auto* table = dynamic_cast<MeasurementGridTable*>(grid->GetTable())) table->Sync();
}

}  // namespace zek::program

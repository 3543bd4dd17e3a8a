#include "program/measurement_grid_table.h"

#include <algorithm>

#include <wx/notebook.h>

#include "alarm/sensor_limits.h"
#include "measure/temperature_value.h"
#include "program/notebook_pages.h"
#include "program/program_state.h"

namespace zek::program {

MeasurementGridTable::MeasurementGridTable(const measure::MeasurementTable& table,
                                           const alarm::AlarmMonitor& alarms)
    : table_(table),
      alarms_(alarms),
      shownRows_(static_cast<int>(table.Rows())),
      shownDropped_(table.RowsDropped()) {}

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

const wxColour& MeasurementGridTable::OverLimitColour() {
    static const wxColour light_red(255, 176, 176);
    return light_red;
}

const wxColour& MeasurementGridTable::UnderLimitColour() {
    static const wxColour light_blue(176, 208, 255);
    return light_blue;
}

wxGridCellAttr* MeasurementGridTable::GetAttr(int row, int col,
                                              wxGridCellAttr::wxAttrKind kind) {
    wxGridCellAttr* attr = wxGridTableBase::GetAttr(row, col, kind);
    const auto column = static_cast<std::size_t>(col);
    if (row < 0 || column < measure::kFirstSensorColumn || column >= measure::kColumns) return attr;
    const alarm::SensorLimits& limits = alarms_.Limits(column - measure::kFirstSensorColumn);
    if (!limits.WatchesAnything()) return attr;
    const std::optional<double> value =
        measure::TemperatureValue(column, table_.Cell(static_cast<std::size_t>(row), column));
    const std::optional<alarm::AlarmKind> past =
        value ? alarm::PastLimit(limits, *value) : std::nullopt;
    if (!past) return attr;
    // The attribute given is shared with the grid: the colour goes on a copy of it.
    wxGridCellAttr* coloured = attr ? attr->Clone() : new wxGridCellAttr;
    if (attr) attr->DecRef();
    coloured->SetBackgroundColour(*past == alarm::AlarmKind::Over ? OverLimitColour()
                                                                  : UnderLimitColour());
    return coloured;
}

namespace {

// The logical rows [top, bottom) of the grid's cell area in view.
struct RowsInView {
    int top = 0;
    int bottom = 0;
};

RowsInView PixelsInView(const wxGrid& grid) {
    int top = 0;
    grid.CalcUnscrolledPosition(0, 0, nullptr, &top);
    return {top, top + grid.GetGridWindow()->GetClientSize().GetHeight()};
}

bool LastRowInView(const wxGrid& grid) {
    const int last = grid.GetNumberRows() - 1;
    if (last < 0) return true;
    return grid.CellToRect(last, 0).GetBottom() < PixelsInView(grid).bottom;
}

// Scrolls only up and down: the columns in view stay.
void ShowRow(wxGrid& grid, int row) {
    const int column = std::max(grid.GetFirstFullyVisibleColumn(), 0);
    grid.MakeCellVisible(row, column);
}

// The grid scrolls by whole rows (its scroll line is a row's height), so scrolling up by the
// rows deleted from the front keeps the rows the user reads where they were.
void ScrollUpByRows(wxGrid& grid, std::uint64_t rows) {
    int x = 0;
    int y = 0;
    grid.GetViewStart(&x, &y);
    grid.Scroll(x, rows >= static_cast<std::uint64_t>(y) ? 0 : y - static_cast<int>(rows));
}

}  // namespace

void MeasurementGridTable::Sync() {
    wxGrid* grid = GetView();
    const int rows = static_cast<int>(table_.Rows());
    if (!grid) {
        shownRows_ = rows;
        return;
    }
    const bool following = LastRowInView(*grid);
    const int rowsBefore = shownRows_;
    // A full table drops its oldest rows as records come: every row moved up.
    const std::uint64_t rowsDropped = table_.RowsDropped() - shownDropped_;
    if (rows < shownRows_) {
        wxGridTableMessage deleted(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, shownRows_ - rows);
        shownRows_ = rows;
        grid->ProcessTableMessage(deleted);
    } else if (rows > shownRows_) {
        wxGridTableMessage appended(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - shownRows_);
        shownRows_ = rows;
        grid->ProcessTableMessage(appended);
    }
    // Rows deleted from the front or a cursor moved back (a clear, a load, a full table's
    // dropped rows) change rows everywhere; records only write new rows at the cursor.
    if (rows < rowsBefore || table_.RowCount() < shownRowCount_ || rowsDropped > 0) {
        grid->ForceRefresh();
    } else {
        RepaintWrittenRowsInView(*grid);
    }
    shownRowCount_ = table_.RowCount();
    shownStamp_ = table_.LastStamp();
    shownVersion_ = table_.Version();
    shownDropped_ = table_.RowsDropped();
    lastSync_ = std::chrono::steady_clock::now();
    if (following && rows > rowsBefore) ShowRow(*grid, rows - 1);
    if (!following && rowsDropped > 0) ScrollUpByRows(*grid, rowsDropped);
}

void MeasurementGridTable::SyncStream() {
    if (table_.Version() == shownVersion_) return;
    if (std::chrono::steady_clock::now() - lastSync_ < kStreamSyncInterval) return;
    Sync();
}

void MeasurementGridTable::RepaintWrittenRowsInView(wxGrid& grid) const {
    if (shownRows_ == 0) return;
    const RowsInView view = PixelsInView(grid);
    const int first = grid.YToRow(view.top, true);
    const int last = grid.YToRow(view.bottom, true);
    int firstWritten = -1;
    int lastWritten = -1;
    for (int row = first; row <= last; ++row) {
        if (table_.RowStamp(static_cast<std::size_t>(row)) <= shownStamp_) continue;
        if (firstWritten < 0) firstWritten = row;
        lastWritten = row;
    }
    if (firstWritten >= 0) grid.RefreshBlock(firstWritten, 0, lastWritten, grid.GetNumberCols() - 1);
}

namespace {

// The main window's grid while its page is the one shown. A grid that grows changes its
// scroll bar, and the toolkit then lays out and repaints the whole window, the chart page
// included: a hidden grid waits until its page is turned to.
MeasurementGridTable* ShownMainGridTable() {
    const auto& s = program::state();
    if (!s.measurementGrid) return nullptr;
    if (s.modeNotebook && s.modeNotebook->GetSelection() != kTextPage) return nullptr;
    return dynamic_cast<MeasurementGridTable*>(s.measurementGrid->GetTable());
}

}  // namespace

void RefreshMeasurementGrid() {
    if (MeasurementGridTable* table = ShownMainGridTable()) table->Sync();
}

void FollowMeasurementStream() {
    if (MeasurementGridTable* table = ShownMainGridTable()) table->SyncStream();
}

void ShowFirstMeasurementRow() {
    wxGrid* grid = program::state().measurementGrid;
    if (grid && grid->GetNumberRows() > 0) ShowRow(*grid, 0);
}

}  // namespace zek::program

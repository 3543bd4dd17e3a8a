#pragma once
// The grid's view of the measurement table. Cells are the exact bytes the device or a file
// gave; the grid shows each byte as one character, cuts a very long cell short on the screen
// only, and never changes them.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include <wx/grid.h>

#include "alarm/alarm_monitor.h"
#include "measure/measurement_table.h"

namespace zek::program {

class MeasurementGridTable : public wxGridTableBase {
public:
    // A cell shows at most this many characters: a longer one shows its first bytes and then
    // kCutMark, so drawing a cell costs the same however long a hand-made file made it.
    static constexpr std::size_t kMaxShownChars = 256;
    static constexpr wxChar kCutMark = 0x2026;  // "…"

    // `alarms` gives the sensors' limits, for the cells' colours.
    MeasurementGridTable(const measure::MeasurementTable& table,
                         const alarm::AlarmMonitor& alarms);

    int GetNumberRows() override { return shownRows_; }
    int GetNumberCols() override { return static_cast<int>(measure::kColumns); }
    wxString GetValue(int row, int col) override;
    // The user cannot edit cells and the program writes them through the core table.
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int row, int col) override;
    wxString GetColLabelValue(int col) override;
    void SetColLabelValue(int col, const wxString& label) override;
    // A sensor's cell past one of its limits gets the colour of that limit, in a live table
    // and in a loaded one alike, so a glance down the column shows when it happened.
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;
    static const wxColour& OverLimitColour();
    static const wxColour& UnderLimitColour();

    // Brings the grid in line with the table after the core has changed it: rows are only
    // ever appended at the end or deleted from the front. Only what changed in view is
    // repainted, a view that showed the last row moves on to show the new last row, and one
    // that did not keeps its rows in view while a full table drops its oldest.
    void Sync();
    // The same for a stream of records, at most once per kStreamSyncInterval: a change held
    // back is brought in by a later call.
    void SyncStream();

    // Twice a second keeps up with any reader, while a full-rate stream (about 17 records a
    // second) no longer repaints the window for every record: each growth of the grid moves
    // its scroll bar, and the toolkit then lays out and repaints the whole window. A record
    // after a quiet spell shows at once.
    static constexpr std::chrono::milliseconds kStreamSyncInterval{500};

private:
    // Repaints the rows in view written since the last look.
    void RepaintWrittenRowsInView(wxGrid& grid) const;

    const measure::MeasurementTable& table_;
    const alarm::AlarmMonitor& alarms_;
    int shownRows_;
    std::size_t shownRowCount_ = 0;
    std::uint64_t shownStamp_ = measure::MeasurementTable::kEmptyRowStamp;
    std::uint64_t shownVersion_ = 0;
    std::uint64_t shownDropped_;
    std::chrono::steady_clock::time_point lastSync_{};
    std::array<wxString, measure::kColumns> colLabels_;
};

// The grid of the main window follows the program's table again; while another page is
// shown, it does so when its page is turned to.
void RefreshMeasurementGrid();
// The same on every tick of the record stream, at the stream's pace (SyncStream).
void FollowMeasurementStream();
// The grid of the main window shows the table from its first row (after a load).
void ShowFirstMeasurementRow();

}  // namespace zek::program

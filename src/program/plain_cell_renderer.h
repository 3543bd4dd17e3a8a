#pragma once
// How the measurement grid draws a cell: its text from the top left corner, cut at the cell's
// edges. The toolkit's own renderer measures every text before it draws it (for alignment and
// overflow into empty neighbours), which is most of the cost of a repaint; cells here are
// always left and top aligned and never overflow, so nothing needs measuring.

#include <wx/grid.h>

namespace zek::program {

class PlainCellRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxGridCellRenderer* Clone() const override { return new PlainCellRenderer; }
};

}  // namespace zek::program

#include "program/plain_cell_renderer.h"

#include <wx/dc.h>

namespace zek::program {
namespace {
// As the toolkit's renderer: the text keeps one pixel from the cell's edges.
constexpr int kTextInset = 1;
}  // namespace

void PlainCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                             int row, int col, bool isSelected) {
    // The background, as every renderer draws it.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    const wxString text = grid.GetCellValue(row, col);
    if (text.empty()) return;
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    wxRect inside = rect;
    inside.Deflate(kTextInset);
    wxDCClipper clip(dc, inside);
    dc.DrawText(text, inside.GetTopLeft());
}

}  // namespace zek::program

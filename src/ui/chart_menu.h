#pragma once
// The chart's menu under the right mouse button: the chart as a picture.

#include <memory>

#include <wx/menu.h>

namespace zek::ui {

// "Zapisz wykres jako obraz PNG…" and "Kopiuj wykres do schowka", ids kMenuSaveChartPicture
// and kMenuCopyChartPicture; both disabled while there is no chart to take.
std::unique_ptr<wxMenu> MakeChartMenu();

}  // namespace zek::ui

#pragma once
// The chart's menu under the right mouse button: the chart as a picture, and what its X axis
// counts.

#include <memory>

#include <optional>

#include <wx/menu.h>

#include "chart/chart_axis.h"

namespace zek::ui {

// "Zapisz wykres jako obraz PNG…" and "Kopiuj wykres do schowka", ids kMenuSaveChartPicture
// and kMenuCopyChartPicture, both disabled while there is no chart to take; and the submenu
// "Oś X" with a radio item for each axis, the chart's own checked.
std::unique_ptr<wxMenu> MakeChartMenu();

// The axis a menu item id chooses; none for the other items.
std::optional<chart::ChartAxis> ChosenAxis(int id);

}  // namespace zek::ui

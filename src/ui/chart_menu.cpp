/*
 * Builds the chart's context menu and translates a chosen item id back to an axis. Both directions
 * go through AxisItemId, so they agree as long as the order of chart::chartAxes stays the same
 * between building the menu and handling the choice.
 */
#include "ui/chart_menu.h"

#include "program/chart_picture_export.h"
#include "program/program_state.h"
#include "ui/control_ids.h"

namespace zek::ui {

namespace {

// Index 0 gives 1022, index 1 gives 1023; ids directly above kMenuChartAxis must stay free for
// further axes.
int AxisItemId(std::size_t index) { return kMenuChartAxis + static_cast<int>(index); }

}  // namespace

std::unique_ptr<wxMenu> MakeChartMenu() {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kMenuSaveChartPicture, wxString::FromUTF8("Zapisz wykres jako obraz PNG…"));
    menu->Append(kMenuCopyChartPicture, wxString::FromUTF8("Kopiuj wykres do schowka"));
    // Asked once, while building: the enabled items and the checked axis show the state at that
    // moment, so a menu kept for later would go stale.
    const bool available = program::HasChartPicture();
    menu->Enable(kMenuSaveChartPicture, available);
    menu->Enable(kMenuCopyChartPicture, available);
    auto axes = std::make_unique<wxMenu>();
    for (std::size_t index = 0; index < chart::chartAxes.size(); ++index) {
        const std::string_view label = chart::AxisMenuLabel(chart::chartAxes[index]);
        axes->AppendRadioItem(AxisItemId(index), wxString::FromUTF8(label.data(), label.size()));
        axes->Check(AxisItemId(index), chart::chartAxes[index] == program::state().chart.axis);
    }
    menu->AppendSeparator();
    // The parent menu takes ownership of the submenu, hence release().
    menu->AppendSubMenu(axes.release(), wxString::FromUTF8("Oś X"));
    return menu;
}

std::optional<chart::ChartAxis> ChosenAxis(int id) {
    for (std::size_t index = 0; index < chart::chartAxes.size(); ++index) {
        if (id == AxisItemId(index)) return chart::chartAxes[index];
    }
    return std::nullopt;
}

}  // namespace zek::ui

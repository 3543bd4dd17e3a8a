#include "ui/chart_menu.h"

#include "program/chart_picture_export.h"
#include "ui/control_ids.h"

namespace zek::ui {

std::unique_ptr<wxMenu> MakeChartMenu() {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kMenuSaveChartPicture, wxString::FromUTF8("Zapisz wykres jako obraz PNG…"));
    menu->Append(kMenuCopyChartPicture, wxString::FromUTF8("Kopiuj wykres do schowka"));
    const bool available = program::HasChartPicture();
    menu->Enable(kMenuSaveChartPicture, available);
    menu->Enable(kMenuCopyChartPicture, available);
    return menu;
}

}  // namespace zek::ui

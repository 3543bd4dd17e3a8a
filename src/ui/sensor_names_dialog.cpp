#include "ui/sensor_names_dialog.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "chart/chart_palette.h"

namespace zek::ui {
namespace {

constexpr int kSwatchSide = 16;
constexpr int kBorder = 5;
// Room for the longest name in an average font.
constexpr int kNameFieldWidth = 260;

}  // namespace

SensorNamesDialog::SensorNamesDialog(wxWindow* parent, const measure::SensorNames& names)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Ustawienia czujników")) {
    auto* rows = new wxFlexGridSizer(3, kBorder, 2 * kBorder);
    rows->AddGrowableCol(2);
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        auto* swatch = new wxPanel(this, wxID_ANY, wxDefaultPosition,
                                   wxSize(kSwatchSide, kSwatchSide), wxBORDER_SIMPLE);
        const auto colour = chart::SplitColour(chart::seriesColours[sensor]);
        swatch->SetBackgroundColour(wxColour(colour.red, colour.green, colour.blue));
        rows->Add(swatch, 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(new wxStaticText(this, wxID_ANY, measure::SensorTag(sensor)), 0,
                  wxALIGN_CENTER_VERTICAL);
        fields_[sensor] = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(names[sensor]),
                                         wxDefaultPosition, wxSize(kNameFieldWidth, -1));
        fields_[sensor]->SetMaxLength(static_cast<unsigned long>(measure::kMaxSensorNameLength));
        rows->Add(fields_[sensor], 1, wxEXPAND);
    }
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, wxT("OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, wxT("Anuluj")));
    buttons->Realize();

    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(rows, 1, wxEXPAND | wxALL, 2 * kBorder);
    layout->Add(buttons, 0, wxEXPAND | wxALL, 2 * kBorder);
    SetSizerAndFit(layout);
    fields_[0]->SetFocus();
}

measure::SensorNames SensorNamesDialog::Names() const {
    measure::SensorNames names;
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        names[sensor] = fields_[sensor]->GetValue().Strip(wxString::both).utf8_string();
    }
    return names;
}

std::optional<measure::SensorNames> AskSensorNames(wxWindow* parent,
                                                   const measure::SensorNames& names) {
    SensorNamesDialog dialog(parent, names);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Names();
}

}  // namespace zek::ui

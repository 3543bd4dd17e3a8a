/*
 * Asks for the names and alarm limits of all sensors in one modal dialog, with a row of text
 * fields for each sensor. AskSensorSettings fills the fields from the given settings and reads
 * them back after OK. Pressing OK first runs Validate, which marks wrong limits in their rows and
 * keeps the dialog open until none are left. The check and the result both read the limits through
 * TypedLimits, so the values returned are the ones that were checked.
 */
#include "ui/sensor_names_dialog.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "alarm/typed_limits.h"
#include "chart/chart_palette.h"

namespace zek::ui {
namespace {

constexpr int kSwatchSide = 16;
constexpr int kBorder = 5;
// Room for the longest name in an average font.
constexpr int kNameFieldWidth = 260;
// Room for a temperature such as "-123,45".
constexpr int kLimitFieldWidth = 80;
// Swatch, label, name, the four limits and the problems.
constexpr int kColumns = 8;

// The limits' fields in the order of alarm::LimitsField.
constexpr const char* kLimitTitles[] = {"Dolna granica [°C]", "Górna granica [°C]",
                                        "Histereza [°C]", "Opóźnienie [s]"};

std::string FieldText(const wxTextCtrl* field) { return field->GetValue().utf8_string(); }

}  // namespace

SensorNamesDialog::SensorNamesDialog(wxWindow* parent, const SensorSettings& settings)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Ustawienia czujników")) {
    // The sizer fills cells strictly in the order of adding, so the header and each sensor must
    // add exactly eight items. The spacers stand in for the columns without a title; leaving one
    // out would shift everything after it.
    auto* rows = new wxFlexGridSizer(kColumns, kBorder, 2 * kBorder);
    // Column 2 holds the names, which take the extra width when the dialog is enlarged.
    rows->AddGrowableCol(2);
    rows->AddSpacer(0);
    rows->AddSpacer(0);
    rows->Add(new wxStaticText(this, wxID_ANY, wxT("Nazwa")), 0, wxALIGN_BOTTOM);
    for (const char* title : kLimitTitles) {
        rows->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(title)), 0, wxALIGN_BOTTOM);
    }
    rows->AddSpacer(0);
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        auto* swatch = new wxPanel(this, wxID_ANY, wxDefaultPosition,
                                   wxSize(kSwatchSide, kSwatchSide), wxBORDER_SIMPLE);
        // The swatch takes its colour from the chart's palette, so a row can be matched to its
        // line.
        const auto colour = chart::SplitColour(chart::seriesColours[sensor]);
        swatch->SetBackgroundColour(wxColour(colour.red, colour.green, colour.blue));
        rows->Add(swatch, 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(new wxStaticText(this, wxID_ANY, measure::SensorTag(sensor)), 0,
                  wxALIGN_CENTER_VERTICAL);
        fields_[sensor] = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(settings.names[sensor]),
                                         wxDefaultPosition, wxSize(kNameFieldWidth, -1));
        fields_[sensor]->SetMaxLength(static_cast<unsigned long>(measure::kMaxSensorNameLength));
        rows->Add(fields_[sensor], 1, wxEXPAND);
        const alarm::TypedLimits typed = alarm::TypeLimits(settings.limits[sensor]);
        // This order must agree with kLimitTitles and with the order in which TypedLimits reads
        // the fields back.
        const std::string* texts[] = {&typed.low, &typed.high, &typed.hysteresis, &typed.delay};
        for (std::size_t field = 0; field < kLimitsFields; ++field) {
            limitFields_[sensor][field] =
                new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(*texts[field]),
                               wxDefaultPosition, wxSize(kLimitFieldWidth, -1));
            limitFields_[sensor][field]->SetName(wxString::FromUTF8(kLimitTitles[field]));
            rows->Add(limitFields_[sensor][field], 0, wxALIGN_CENTER_VERTICAL);
        }
        // Empty until ShowProblems writes into it.
        problems_[sensor] = new wxStaticText(this, wxID_ANY, wxEmptyString);
        problems_[sensor]->SetForegroundColour(*wxRED);
        rows->Add(problems_[sensor], 0, wxALIGN_CENTER_VERTICAL);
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
        // Blanks around a name are dropped, so a name of nothing but blanks becomes empty.
        names[sensor] = fields_[sensor]->GetValue().Strip(wxString::both).utf8_string();
    }
    return names;
}

alarm::SensorLimits SensorNamesDialog::TypedLimits(std::size_t sensor) const {
    const auto& fields = limitFields_[sensor];
    return alarm::ReadTypedLimits({FieldText(fields[0]), FieldText(fields[1]),
                                   FieldText(fields[2]), FieldText(fields[3])});
}

AllSensorLimits SensorNamesDialog::Limits() const {
    AllSensorLimits limits;
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        limits[sensor] = TypedLimits(sensor);
    }
    return limits;
}

// Checks one sensor's limits as typed, colours its four fields and lists the problems beside them.
// Returns true when there are none.
bool SensorNamesDialog::ShowProblems(std::size_t sensor) {
    const std::vector<alarm::LimitsProblem> problems = alarm::FindLimitsProblems(TypedLimits(sensor));
    // Starts all false and every field is coloured below, so a corrected field loses its mark at
    // the next check.
    std::array<bool, kLimitsFields> wrong{};
    std::string text;
    for (const alarm::LimitsProblem problem : problems) {
        wrong[static_cast<std::size_t>(alarm::FieldOf(problem))] = true;
        // The separator goes only between problems: one gives "a", two give "a; b".
        if (!text.empty()) text += "; ";
        text += alarm::ProblemText(problem);
    }
    for (std::size_t field = 0; field < kLimitsFields; ++field) {
        wxTextCtrl* control = limitFields_[sensor][field];
        control->SetBackgroundColour(wrong[field] ? wxColour(255, 208, 208)
                                                  : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        control->Refresh();
    }
    // SetLabelText shows an ampersand as it is and does not treat it as a shortcut mark. With no
    // problems it clears the earlier text.
    problems_[sensor]->SetLabelText(wxString::FromUTF8(text));
    return problems.empty();
}

// wxDialog calls this when OK is pressed and closes only if it returns true. Names are not checked
// here.
bool SensorNamesDialog::Validate() {
    bool valid = true;
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        // ShowProblems stands on the left of && so that it runs for every sensor. With the
        // operands swapped, the first wrong row would leave the later ones unmarked.
        valid = ShowProblems(sensor) && valid;
    }
    // The problem texts change the width the rows need, so the dialog is resized to fit them.
    Fit();
    return valid;
}

std::optional<SensorSettings> AskSensorSettings(wxWindow* parent, const SensorSettings& settings) {
    SensorNamesDialog dialog(parent, settings);
    // Cancelling or closing the dialog gives no value, which the caller can tell apart from
    // settings accepted unchanged.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return SensorSettings{dialog.Names(), dialog.Limits()};
}

}  // namespace zek::ui

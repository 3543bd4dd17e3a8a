#pragma once
// "Ustawienia czujników": one row per sensor, its line colour and a field for its name.

#include <array>
#include <optional>

#include <wx/dialog.h>

#include "measure/sensor_names.h"

class wxTextCtrl;

namespace zek::ui {

class SensorNamesDialog : public wxDialog {
public:
    SensorNamesDialog(wxWindow* parent, const measure::SensorNames& names);

    // The names as the fields hold them, without blanks around them.
    measure::SensorNames Names() const;
    wxTextCtrl* NameField(std::size_t sensor) const { return fields_[sensor]; }

private:
    std::array<wxTextCtrl*, measure::kSensorCount> fields_{};
};

// Shows the dialog over `parent`; the names it was left with by OK, none after Anuluj.
std::optional<measure::SensorNames> AskSensorNames(wxWindow* parent,
                                                   const measure::SensorNames& names);

}  // namespace zek::ui

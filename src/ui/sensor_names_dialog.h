#pragma once
// "Ustawienia czujników": one row per sensor, its line colour, a field for its name and the
// fields of its alarm limits, with what is wrong with them told next to them.

#include <array>
#include <optional>

#include <wx/dialog.h>

#include "alarm/sensor_limits.h"
#include "measure/sensor_names.h"

class wxStaticText;
class wxTextCtrl;

namespace zek::ui {

using AllSensorLimits = std::array<alarm::SensorLimits, measure::kSensorCount>;

struct SensorSettings {
    measure::SensorNames names;
    AllSensorLimits limits;
};

class SensorNamesDialog : public wxDialog {
public:
    SensorNamesDialog(wxWindow* parent, const SensorSettings& settings);

    // The names as the fields hold them, without blanks around them.
    measure::SensorNames Names() const;
    // The limits as the fields hold them; only meaningful once Validate() accepted them.
    AllSensorLimits Limits() const;
    wxTextCtrl* NameField(std::size_t sensor) const { return fields_[sensor]; }
    wxTextCtrl* LimitField(std::size_t sensor, alarm::LimitsField field) const {
        return limitFields_[sensor][static_cast<std::size_t>(field)];
    }
    // What is wrong with the sensor's limits, empty while nothing is.
    wxStaticText* ProblemLabel(std::size_t sensor) const { return problems_[sensor]; }

    // OK asks this first: it tells every problem next to its row and refuses while any is left.
    bool Validate() override;

private:
    static constexpr std::size_t kLimitsFields = 4;
    alarm::SensorLimits TypedLimits(std::size_t sensor) const;
    // Shows the sensor's problems; true while it has none.
    bool ShowProblems(std::size_t sensor);

    std::array<wxTextCtrl*, measure::kSensorCount> fields_{};
    std::array<std::array<wxTextCtrl*, kLimitsFields>, measure::kSensorCount> limitFields_{};
    std::array<wxStaticText*, measure::kSensorCount> problems_{};
};

// Shows the dialog over `parent`; what it was left with by OK, nothing after Anuluj.
std::optional<SensorSettings> AskSensorSettings(wxWindow* parent, const SensorSettings& settings);

}  // namespace zek::ui

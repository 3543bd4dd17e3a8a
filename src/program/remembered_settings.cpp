#include "program/remembered_settings.h"

#include <cstdio>
#include <cstring>

#include "chart/chart_axis.h"
#include "chart/chart_palette.h"
#include "program/program_state.h"

namespace zek::program {
namespace {

wxString FaultText(settings::LineFault fault) {
    switch (fault) {
        case settings::LineFault::kNotUtf8:
            return wxString::FromUTF8("tekst nie jest zapisany w UTF-8");
        case settings::LineFault::kNotAKey:
            return wxString::FromUTF8("to nie jest ustawienie klucz=wartość ani sekcja");
        case settings::LineFault::kNotANumber:
            return wxString::FromUTF8("wartość nie jest liczbą z dozwolonego zakresu");
        case settings::LineFault::kNameTooLong:
            return wxString::Format(wxString::FromUTF8("nazwa czujnika dłuższa niż %zu znaki"),
                                    measure::kMaxSensorNameLength);
    }
    return {};
}

}  // namespace

const settings::Settings& LoadRememberedSettings() {
    auto& s = state();
    s.settings = settings::LoadSettingsFile(settings::SettingsPathFromEnvironment());
    const settings::Settings& read = s.settings.settings;
    s.sensorNames = read.names;
    s.chart.channelMask = 0;
    for (std::size_t sensor = 0; sensor < chart::kSensorCount; ++sensor) {
        if (read.shown[sensor]) {
            s.chart.channelMask |= static_cast<std::int32_t>(chart::channelBits[sensor]);
        }
    }
    s.lastFileDir = wxString::FromUTF8(read.folder);
    s.chart.axis = chart::AxisFromSettingName(read.chartAxis);
    return read;
}

wxString SettingsProblemMessage() {
    const settings::LoadedSettings& loaded = state().settings;
    if (loaded.problems.empty() && !loaded.unreadable) return {};
    wxString message = wxString::FromUTF8("Nie udało się odczytać pliku ustawień:\n") +
                       wxString::FromUTF8(loaded.path) + "\n";
    if (loaded.unreadable) message += wxString::FromUTF8(std::strerror(loaded.systemError)) + "\n";
    for (const settings::LineProblem& problem : loaded.problems) {
        message += wxString::Format("wiersz %zu: %s\n", problem.line, FaultText(problem.fault));
    }
    message += wxString::FromUTF8(
        "\nW miejsce tego, czego nie odczytano, program przyjmie ustawienia domyślne "
        "i nie zapisze tego pliku przy zamknięciu.");
    return message;
}

void SaveRememberedSettings(const settings::WindowSettings& window) {
    auto& s = state();
    settings::Settings current;
    current.names = s.sensorNames;
    for (std::size_t sensor = 0; sensor < chart::kSensorCount; ++sensor) {
        current.shown[sensor] =
            (static_cast<std::uint32_t>(s.chart.channelMask) & chart::channelBits[sensor]) != 0;
    }
    current.window = window;
    current.folder = s.lastFileDir.utf8_string();
    current.chartAxis = std::string(chart::AxisSettingName(s.chart.axis));
    const settings::SettingsSave save = settings::SaveSettingsFile(s.settings, current);
    if (!save.written && !save.result.ok()) {
        std::fprintf(stderr, "zek6418: nie udało się zapisać pliku ustawień %s: %s\n",
                     s.settings.path.c_str(), std::strerror(save.result.systemError));
    }
}

}  // namespace zek::program

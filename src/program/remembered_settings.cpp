/*
 * Carries the remembered settings between the settings file and the program state. Loading spreads
 * the values over the state and keeps the file as read in s.settings; the problem message is made
 * from that record, and saving gathers the current values and hands both to SaveSettingsFile.
 * Loading therefore has to come first.
 */
#include "program/remembered_settings.h"

#include <cstdio>
#include <cstring>

#include "chart/chart_axis.h"
#include "chart/chart_palette.h"
#include "program/program_state.h"

namespace zek::program {

const settings::Settings& LoadRememberedSettings() {
    auto& s = state();
    s.settings = settings::LoadSettingsFile(settings::SettingsPathFromEnvironment());
    // A reference into the program state, not a copy: it outlives this call, and another load
    // overwrites what it shows.
    const settings::Settings& read = s.settings.settings;
    s.sensorNames = read.names;
    // The mask is rebuilt from zero, so a line the file does not show is switched off; with only
    // sensors 0 and 2 shown it ends as channelBits[0] | channelBits[2].
    s.chart.channelMask = 0;
    for (std::size_t sensor = 0; sensor < chart::kSensorCount; ++sensor) {
        if (read.shown[sensor]) {
            s.chart.channelMask |= static_cast<std::int32_t>(chart::channelBits[sensor]);
        }
    }
    s.lastFileDir = wxString::FromUTF8(read.folder);
    s.chart.axis = chart::AxisFromSettingName(read.chartAxis);
    s.alarms.ApplyLimits(read.limits);
    return read;
}

wxString SettingsProblemMessage() {
    const settings::LoadedSettings& loaded = state().settings;
    if (loaded.problems.empty() && !loaded.unreadable) return {};
    wxString message = wxString::FromUTF8("Nie udało się odczytać pliku ustawień:\n") +
                       wxString::FromUTF8(loaded.path) + "\n";
    if (loaded.unreadable) message += wxString::FromUTF8(std::strerror(loaded.systemError)) + "\n";
    for (const settings::LineProblem& problem : loaded.problems) {
        message += wxString::Format("wiersz %zu: %s\n", problem.line, wxString::FromUTF8(settings::LineFaultText(problem.fault)));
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
    current.limits = s.alarms.Limits();
    // Taken from the settings as loaded, while the limits above come from the running alarms.
    current.alarmSound = s.settings.settings.alarmSound;
    const settings::SettingsSave save = settings::SaveSettingsFile(s.settings, current);
    // A file left unwritten with an ok result is no failure and goes unreported.
    if (!save.written && !save.result.ok()) {
        std::fprintf(stderr, "zek6418: nie udało się zapisać pliku ustawień %s: %s\n",
                     s.settings.path.c_str(), std::strerror(save.result.systemError));
    }
}

}  // namespace zek::program

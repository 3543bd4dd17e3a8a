#pragma once
// The settings file as the window uses it: read once when the window is built, its problems
// told once the window is up, written back at a normal close.

#include <wx/string.h>

#include "settings/settings.h"
#include "settings/settings_file.h"

namespace zek::program {

// Reads the settings file named by the environment into the program state and puts the
// sensor names, the sensor lines shown and the last folder in their places. Returns what was
// read, the window's part included.
const settings::Settings& LoadRememberedSettings();

// The one message about a settings file that could not be read wholly: its path and each bad
// line; empty when it was read (or was not there).
wxString SettingsProblemMessage();

// Puts `window` with the program state's names, lines shown and folder into the file, when
// it changed and the file may be written. A failure is told on the standard error stream:
// the program is closing, no box may hold it.
void SaveRememberedSettings(const settings::WindowSettings& window);

}  // namespace zek::program

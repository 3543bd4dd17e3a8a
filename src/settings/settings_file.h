#pragma once
// The settings file on disk: where it is, reading it whole, and writing it back safely.

#include <string>
#include <vector>

#include "measure/whole_file.h"
#include "settings/ini_document.h"
#include "settings/settings.h"

namespace zek::settings {

// Names the settings file itself; without it the file is
// $XDG_CONFIG_HOME/zek6418/zek6418.conf, else ~/.config/zek6418/zek6418.conf.
inline constexpr const char* kSettingsFileVariable = "ZEK6418_CONFIG";
inline constexpr const char* kConfigHomeVariable = "XDG_CONFIG_HOME";

// The settings file's path from the environment's values (null: not set); empty when none
// can be named.
std::string SettingsPathFrom(const char* settingsFile, const char* xdgConfigHome,
                             const char* home);
std::string SettingsPathFromEnvironment();

// One start's reading of the settings file.
struct LoadedSettings {
    std::string path;
    IniDocument document;
    Settings settings;     // the defaults wherever the file said nothing readable
    std::string original;  // the bytes read, to tell whether anything changed
    // Lines that could not be read; the file is then never written over during the run.
    std::vector<LineProblem> problems;
    // The file exists but could not be read at all (a folder, no permission, a read error).
    bool unreadable = false;
    int systemError = 0;

    bool MayWrite() const { return !path.empty() && problems.empty() && !unreadable; }
};

// Reads the file at `path`. A missing file is no fault: the defaults, nothing to report.
LoadedSettings LoadSettingsFile(const std::string& path);

// What a save did.
struct SettingsSave {
    bool written = false;
    measure::WriteResult result;  // of the write, when one was tried
};

// Puts `settings` into the loaded document and writes it when its bytes changed and the file
// may be written, making the file's folder when missing. Replaced whole or not at all.
SettingsSave SaveSettingsFile(LoadedSettings& loaded, const Settings& settings);

}  // namespace zek::settings

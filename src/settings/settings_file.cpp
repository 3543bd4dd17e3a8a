/*
 * Finds the settings file, loads it and writes it back. LoadSettingsFile fills a LoadedSettings
 * that the caller keeps and later hands to SaveSettingsFile, which updates the same document, so
 * the user's comments and unknown keys survive. The kept original bytes decide whether a save has
 * anything to write, and MayWrite blocks saving over a file that was not fully understood.
 */
#include "settings/settings_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace zek::settings {
namespace {

constexpr std::string_view kFileBelowConfigHome = "/zek6418/zek6418.conf";
// Only the user reads the folder the program makes.
constexpr mode_t kFolderMode = 0700;

// An environment variable set to empty text counts as not set.
bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// Every missing folder on the way to `path`'s own folder.
void MakeFoldersFor(const std::string& path) {
    // The search starts at 1 to pass over the root's slash. For "/a/b/c.conf" it makes "/a", then
    // "/a/b"; the last part is never made a folder. Results of mkdir are ignored, since existing
    // folders fail too; a folder that is really missing shows up when the file is written.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), kFolderMode);
    }
}

}  // namespace

// The first usable value wins: the file named outright, then the configuration folder, then the
// home folder. The first is taken as it stands, even when relative.
std::string SettingsPathFrom(const char* settingsFile, const char* xdgConfigHome,
                             const char* home) {
    if (IsSet(settingsFile)) return settingsFile;
    // A relative value is invalid and to be ignored, as the base directory rules say.
    if (IsSet(xdgConfigHome) && xdgConfigHome[0] == '/') {
        return std::string(xdgConfigHome) + std::string(kFileBelowConfigHome);
    }
    if (IsSet(home)) return std::string(home) + "/.config" + std::string(kFileBelowConfigHome);
    return {};
}

std::string SettingsPathFromEnvironment() {
    return SettingsPathFrom(std::getenv(kSettingsFileVariable), std::getenv(kConfigHomeVariable),
                            std::getenv("HOME"));
}

LoadedSettings LoadSettingsFile(const std::string& path) {
    LoadedSettings loaded;
    loaded.path = path;
    if (path.empty()) return loaded;
    measure::ReadResult read = measure::ReadWholeFile(path);
    if (read.status == measure::ReadStatus::CannotOpen ||
        read.status == measure::ReadStatus::ReadError) {
        // A missing file leaves `unreadable` false and `original` empty, so the first save may
        // create it.
        loaded.unreadable = read.systemError != ENOENT;
        loaded.systemError = read.systemError;
        return loaded;
    }
    loaded.original = std::move(read.bytes);
    // Parse and ReadSettings add to the same list, so either a bad line or a bad value is enough
    // to make MayWrite false.
    loaded.document = IniDocument::Parse(loaded.original, loaded.problems);
    loaded.settings = ReadSettings(loaded.document, loaded.problems);
    return loaded;
}

SettingsSave SaveSettingsFile(LoadedSettings& loaded, const Settings& settings) {
    SettingsSave save;
    if (!loaded.MayWrite()) return save;
    WriteSettings(settings, loaded.document);
    const std::string bytes = loaded.document.Serialize();
    // Returning here leaves `written` false, which therefore does not by itself mean a failure.
    if (bytes == loaded.original) return save;
    MakeFoldersFor(loaded.path);
    save.result = measure::WriteFileReplacing(loaded.path, bytes);
    save.written = save.result.ok();
    // Updated only after a successful write, so that after a failed one the next save still sees a
    // difference and tries again.
    if (save.written) loaded.original = bytes;
    return save;
}

}  // namespace zek::settings

/*
 * Looks at a settings file's permission bits and words a warning when users other than its owner
 * may read it.
 */
#include "publish/password_file_check.h"

#include <sys/stat.h>

namespace zek::publish {

std::optional<std::string> PasswordFileWarning(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    // Only read bits count: mode 0640 warns, 0600 and 0622 do not.
    if ((status.st_mode & (S_IRGRP | S_IROTH)) == 0) return std::nullopt;
    return "Uwaga: plik ustawień " + path +
           " zawiera hasło brokera MQTT, a mogą go czytać inni użytkownicy. "
           "Zostaw prawo odczytu tylko sobie: chmod 600 \"" + path + "\"";
}

}  // namespace zek::publish

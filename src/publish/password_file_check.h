#pragma once
// A settings file that holds the broker's password must be readable by its owner alone.

#include <optional>
#include <string>

namespace zek::publish {

// The Polish warning naming `path` when its group or others may read it; nothing when only the
// owner can, or when the file cannot be looked at (reading it reports that).
std::optional<std::string> PasswordFileWarning(const std::string& path);

}  // namespace zek::publish

/*
 * Keeps a symbolic link at one path aimed at the latest target, and deletes it later if it still
 * holds that target. PointTo records the target after the rename succeeds; Remove compares the
 * link with that record and then forgets it.
 */
#include "emulator/slave_link.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace zek::emu {

bool SlaveLink::PointTo(const std::string& target, std::string& error) {
    if (path_.empty()) return true;
    // rename() replaces the old link atomically; the temporary name is ours alone.
    const std::string temporary = path_ + ".tmp-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0 ||
        ::rename(temporary.c_str(), path_.c_str()) != 0) {
        error = "cannot link " + path_ + " to " + target + ": " + ::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    target_ = target;
    return true;
}

void SlaveLink::Remove() {
    if (path_.empty() || target_.empty()) return;
    char pointsTo[PATH_MAX];
    const ssize_t length = ::readlink(path_.c_str(), pointsTo, sizeof pointsTo);
    // readlink adds no terminating NUL, so the string is built from the returned length.
    if (length >= 0 && std::string(pointsTo, static_cast<std::size_t>(length)) == target_) {
        ::unlink(path_.c_str());
    }
    target_.clear();
}

}  // namespace zek::emu

#pragma once
// A tmpfs mounted on a folder of a test's scratch space (a small disk, or a read-only one),
// unmounted when the object goes, also when the test fails. Mounting needs root: tests check
// mounted() and skip without it.

#include <sys/mount.h>

#include <string>

namespace zek::test {

class ScopedTmpfs {
public:
    ScopedTmpfs(const std::string& folder, const char* options, unsigned long flags = 0)
        : folder_(folder),
          mounted_(::mount("tmpfs", folder.c_str(), "tmpfs", flags, options) == 0) {}
    ~ScopedTmpfs() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_;
};

}  // namespace zek::test

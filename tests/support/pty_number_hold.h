#pragma once
// Keeps a pseudo-terminal's number from going to another test while this one runs.
//
// A program whose device vanished keeps reopening the device's path, by design (a real adapter
// comes back under the same name). The tests run side by side, and the kernel hands a freed
// /dev/pts/N to whichever test asks next, so that program could take another test's device.
// The kernel frees the number only once every descriptor of the pair is closed: one on the
// device's side, opened before the program opens the device and closed only when this test
// process ends, outlives every program thread of the test. The vanished path then only fails
// to open. Programs the test starts as processes are ended before the test process is.

#include <fcntl.h>

#include <string>

namespace zek::test {

// False when the device could not be opened (then the number is not held).
inline bool HoldPtyNumber(const std::string& devicePath) {
    // Never closed here: the process's end closes it, after everything that could reopen the
    // path. Close-on-exec keeps it from the programs the test starts.
    return ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) >= 0;
}

}  // namespace zek::test

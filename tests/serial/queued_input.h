#pragma once
// Bytes the device side writes reach the port's input queue a moment later (the terminal
// layer moves them in a work queue). Tests that need them all waiting wait for that, with a
// deadline, instead of sleeping a fixed time.

#include <sys/ioctl.h>

#include <chrono>
#include <thread>

namespace zek::test {

inline bool WaitUntilQueued(int portFd, int count,
                            std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int queued = 0;
        if (::ioctl(portFd, FIONREAD, &queued) == 0 && queued >= count) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace zek::test

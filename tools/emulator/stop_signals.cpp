#include "emulator/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace zek::emu {
namespace {

volatile sig_atomic_t stopRequested = 0;
int pipeRead = -1;
int pipeWrite = -1;

extern "C" void OnStopSignal(int) {
    stopRequested = 1;
    const char wake = 1;
    // A full pipe already wakes the loop, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t ignored = ::write(pipeWrite, &wake, 1);
}

bool MakeNonBlockingAndPrivate(int fd) {
    const int statusFlags = ::fcntl(fd, F_GETFL);
    const int descriptorFlags = ::fcntl(fd, F_GETFD);
    return statusFlags >= 0 && descriptorFlags >= 0 &&
           ::fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, descriptorFlags | FD_CLOEXEC) == 0;
}

}  // namespace

bool InstallStopSignals() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pipeRead = fds[0];
    pipeWrite = fds[1];
    if (!MakeNonBlockingAndPrivate(pipeRead) || !MakeNonBlockingAndPrivate(pipeWrite)) return false;

    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGTERM, &action, nullptr) != 0 || ::sigaction(SIGINT, &action, nullptr) != 0)
        return false;

    // A reader that stops reading our stdout must not kill the device with SIGPIPE.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return ::sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

int StopSignalFd() { return pipeRead; }

bool StopRequested() { return stopRequested != 0; }

}  // namespace zek::emu

#pragma once
// SIGTERM, SIGINT and SIGHUP end the logger through its main loop: they are blocked in every
// thread and read from a signalfd the loop polls, so no work runs in a signal handler.

namespace zek::logger {

class StopSignals {
public:
    // Blocks the signals for this thread and every thread it starts later: call it first.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Readable once a stop signal is pending.
    int fd() const { return fd_; }
    // The pending signal's number, taken; 0 when none.
    int Take();

private:
    int fd_ = -1;
};

// "SIGTERM", "SIGINT" or "SIGHUP".
const char* StopSignalName(int signal);

}  // namespace zek::logger

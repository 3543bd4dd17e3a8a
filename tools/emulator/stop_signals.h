#pragma once
// SIGTERM and SIGINT end the emulator cleanly. The handler only writes a byte into a pipe,
// so the main loop sees the request in the same poll() that waits for the device.

namespace zek::emu {

// Installs the handlers; false when the pipe or a handler cannot be set up.
bool InstallStopSignals();

// Becomes readable once a stop was asked for.
int StopSignalFd();

bool StopRequested();

}  // namespace zek::emu

#pragma once
// One open serial device on POSIX termios. Owns its descriptor; move-only.
//
// The port is held for exclusive use and configured raw; Close hands it back with the line
// settings it had before we opened it, because the search opens every port of the machine,
// including ones that belong to other devices.

#include <cstddef>
#include <cstdint>
#include <string>

#include <termios.h>

#include "serial/line_settings.h"

namespace zek::serial {

struct ReadResult {
    std::size_t count = 0;
    bool deviceLost = false;  // hang-up or a hard error: the device is gone
};

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    SerialPort(SerialPort&& other) noexcept;
    SerialPort& operator=(SerialPort&& other) noexcept;

    // Opens for exclusive use, remembers the line settings it found and applies `settings` raw
    // with the DTR line switched off. Fails (and leaves the port closed) when the device is
    // absent, held by someone else, or refuses the settings. A port still open is closed first.
    bool Open(const std::string& path, const LineSettings& settings);
    // Discards both directions, puts back the line settings found at open, closes.
    // Safe to call on a closed port.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    // Never waits: returns what has arrived, at most `max` bytes.
    ReadResult Read(std::uint8_t* buffer, std::size_t max);
    // Writes the whole buffer, waiting about a second at most for the driver to take it;
    // false when the device refused it or did not take it in that time.
    bool WriteAll(const std::uint8_t* data, std::size_t length);
    // Waits until input is readable, the device hangs up, `wakeFd` (if >= 0) becomes readable,
    // or `timeoutMs` passes (a negative time counts as 0). Returns true when the port itself
    // has something to report. On a closed port it only waits.
    bool WaitReadable(int timeoutMs, int wakeFd = -1) const;
    // The last read or write since Open found the device gone.
    bool Lost() const { return lost_; }

private:
    int fd_ = -1;
    termios saved_{};
    bool haveSaved_ = false;  // saved_ holds the settings found at open, to be put back
    bool lost_ = false;
};

}  // namespace zek::serial

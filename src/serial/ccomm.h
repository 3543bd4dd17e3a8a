#pragma once
// CComm: the program's only access to its one serial port, the program-wide comHandle().
// No data of its own: callers make a throw-away instance where they need an operation.
//
// The search (GUI thread) and the receive worker take turns on the port. Every operation
// holds one lock while it works on comHandle(), so that the port handed from one thread to
// the other is seen whole by the next. Use the port through CComm; comHandle() itself is for
// code that knows no other thread touches the port (start-up, tests).

#include <cstdint>

#include "serial/serial_port.h"

namespace zek::serial {

// The one serial port of the process.
SerialPort& comHandle();

class CComm {
public:
    virtual ~CComm() = default;

    // Opens COM `port` (numbered as ComDevicePath() does) with the given line settings
    // (coded as LineSettings). Port 0 fails at once without touching comHandle(); any other
    // failure leaves comHandle() closed. A port still open in comHandle() is closed first.
    bool OpenPort(std::uint8_t port, std::uint32_t baud, std::uint8_t byteSize, std::uint8_t parity,
                  std::uint8_t stopBits, std::uint8_t flow);
    // Discards what waits in both directions, puts back the port's former settings, closes.
    void ClosePort();
    // Writes all bytes; false when the device refused them or did not take them within
    // about a second.
    bool WriteBuffer(const std::uint8_t* data, std::uint16_t length);
    // Never waits; at most `max` bytes.
    std::uint32_t ReadAvailable(std::uint8_t* buffer, std::uint32_t max);
    // One byte, 0 when none; `count` tells 0 or 1.
    std::uint8_t ReadByte(std::uint32_t& count);
    // Clears n bytes, then stores bytes until n are stored or `timeoutMs` has passed and no
    // more wait in the driver; returns the count. Sleeps on the port between bytes, and gives
    // up at once when the device is gone.
    std::uint16_t ReadWithTimeout(std::uint8_t* buffer, std::uint16_t n, std::uint32_t timeoutMs);

    // Waits on the open port for input, a hang-up or `wakeFd` (if >= 0), at most `timeoutMs`.
    // True when the port has something to report (then a read will not find it idle).
    bool WaitForInput(int timeoutMs, int wakeFd);
    // The last read or write found the device gone (hang-up, EIO).
    bool DeviceLost() const;
};

}  // namespace zek::serial

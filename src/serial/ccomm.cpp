/*
 * Serialises access to the one serial port: the operations take a shared mutex and forward to the
 * SerialPort behind comHandle(). ReadWithTimeout is built on top of them, from ReadByte,
 * DeviceLost and WaitForInput, each of which locks for itself.
 */
#include "serial/ccomm.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "serial/deadline.h"
#include "serial/port_registry.h"

namespace zek::serial {
namespace {

std::mutex& PortMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

SerialPort& comHandle() {
    static SerialPort port;
    return port;
}

bool CComm::OpenPort(std::uint8_t port, std::uint32_t baud, std::uint8_t byteSize,
                     std::uint8_t parity, std::uint8_t stopBits, std::uint8_t flow) {
    if (port == 0) return false;
    // Looked up before locking, so listing the devices does not hold up another thread's work on
    // the port.
    const auto path = ComDevicePath(port);
    const std::lock_guard lock(PortMutex());
    // Closed before the path is tested, so an unknown COM number also leaves the port closed.
    comHandle().Close();
    return path && comHandle().Open(*path, LineSettings{baud, byteSize, parity, stopBits, flow});
}

void CComm::ClosePort() {
    const std::lock_guard lock(PortMutex());
    comHandle().Close();
}

bool CComm::WriteBuffer(const std::uint8_t* data, std::uint16_t length) {
    const std::lock_guard lock(PortMutex());
    return comHandle().WriteAll(data, length);
}

std::uint32_t CComm::ReadAvailable(std::uint8_t* buffer, std::uint32_t max) {
    const std::lock_guard lock(PortMutex());
    return static_cast<std::uint32_t>(comHandle().Read(buffer, max).count);
}

std::uint8_t CComm::ReadByte(std::uint32_t& count) {
    std::uint8_t byte = 0;
    const std::lock_guard lock(PortMutex());
    count = static_cast<std::uint32_t>(comHandle().Read(&byte, 1).count);
    return byte;
}

// Must not hold the lock itself: the mutex is not recursive, and ReadByte would deadlock on it.
std::uint16_t CComm::ReadWithTimeout(std::uint8_t* buffer, std::uint16_t n,
                                     std::uint32_t timeoutMs) {
    std::fill_n(buffer, n, std::uint8_t{0});
    std::uint16_t stored = 0;
    const Deadline deadline{std::chrono::milliseconds(timeoutMs)};
    while (stored < n) {
        std::uint32_t count = 0;
        const std::uint8_t byte = ReadByte(count);
        if (count == 1) {
            buffer[stored++] = byte;
            continue;
        }
        // The limit is the device's: bytes it sent in time count even when a busy computer
        // lets this thread look only after the limit. A port that hung up reports itself
        // ready for ever: waiting on it would spin.
        if (deadline.Passed() || DeviceLost()) break;
        // Waits only for what is left of the limit: with 100 ms and a byte after 60, the next wait
        // is at most 40.
        WaitForInput(deadline.MillisecondsLeft(), -1);
    }
    return stored;
}

// The lock is held for the whole wait, so another thread's call, ClosePort included, blocks until
// input, `wakeFd` or the timeout ends it.
bool CComm::WaitForInput(int timeoutMs, int wakeFd) {
    const std::lock_guard lock(PortMutex());
    return comHandle().WaitReadable(timeoutMs, wakeFd);
}

bool CComm::DeviceLost() const {
    const std::lock_guard lock(PortMutex());
    return comHandle().Lost();
}

}  // namespace zek::serial

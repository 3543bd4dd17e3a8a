#pragma once
// COM numbers on Linux. COM n is the n-th entry of ComDevices() (COM1 the first).
//
// When the environment variable ZEK6418_PORTS is set (even to nothing), it alone names the
// ports: colon-separated device paths, the first entry COM1, an empty entry a port that does
// not exist. "/dev/pts/3::/dev/pts/5" has COM1 and COM3 and no COM2; an empty value has no
// ports at all.
//
// Without it, the ports are the serial devices with hardware behind them (as libserialport
// lists them), in this order:
//   1. USB serial adapters, /dev/ttyUSB*,
//   2. USB modems (CDC ACM), /dev/ttyACM*,
//   3. everything else (built-in ports /dev/ttyS*, /dev/ttyAMA*, ...), by name,
// each group in natural numeric order (/dev/ttyUSB2 before /dev/ttyUSB10).
// Numbers beyond the list do not exist.

#include <optional>
#include <string>
#include <vector>

namespace zek::serial {

inline constexpr const char* kPortsVariable = "ZEK6418_PORTS";

// Index i holds the device of COM i+1; an empty string marks a COM number with no device.
std::vector<std::string> ComDevices();
// The device path of COM `number` (1-based), or nothing when that COM does not exist.
std::optional<std::string> ComDevicePath(int number);

// Puts device paths into the order of COM numbers described above.
void SortComDevices(std::vector<std::string>& paths);

}  // namespace zek::serial

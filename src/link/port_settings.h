#pragma once
// The line settings every open of the thermometer's port uses: 8 data bits, no parity,
// one stop bit, no flow control.

#include <cstdint>

#include "serial/ccomm.h"

namespace zek::link {

inline constexpr std::uint8_t kDataBits = 8;
inline constexpr std::uint8_t kNoParity = 0;
inline constexpr std::uint8_t kOneStopBit = 0;
inline constexpr std::uint8_t kNoFlowControl = 0;

// Port numbers are 8-bit at the port layer: COM `portNumber` is opened by its low byte.
inline bool OpenLinkPort(serial::CComm& comm, int portNumber, std::uint32_t baud) {
    return comm.OpenPort(static_cast<std::uint8_t>(portNumber & 0xFF), baud, kDataBits, kNoParity,
                         kOneStopBit, kNoFlowControl);
}

}  // namespace zek::link

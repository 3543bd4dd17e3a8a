#pragma once
// The line settings the program asks for, and how they become a termios record.

#include <array>
#include <cstdint>
#include <optional>

#include <termios.h>

namespace zek::serial {

// Parity and stop bits use the coding the program speaks everywhere:
// parity 0 none, 1 odd, 2 even, 3 mark, 4 space; stop bits 0 one, 1 one and a half, 2 two.
// Flow 0 none, 1 hardware (CTS/RTS), 2 XON/XOFF both ways, other values keep the driver's.
// Byte size 5..8.
struct LineSettings {
    std::uint32_t baud = 19200;
    std::uint8_t byteSize = 8;
    std::uint8_t parity = 0;
    std::uint8_t stopBits = 0;
    std::uint8_t flow = 0;
};

// The supported baud rates, slowest first.
inline constexpr std::array<std::uint32_t, 8> kBaudRates{1200,  2400,  4800,  9600,
                                                         19200, 38400, 57600, 115200};

// The termios constant of a supported baud rate.
std::optional<speed_t> SpeedFor(std::uint32_t baud);

// `found` (the settings the driver reported) turned raw, with reads that never wait
// (VMIN = VTIME = 0), the receiver on, modem control lines ignored, and `settings` applied.
// Nothing when a value of `settings` is outside the supported ones.
std::optional<termios> RawTermios(const termios& found, const LineSettings& settings);

}  // namespace zek::serial

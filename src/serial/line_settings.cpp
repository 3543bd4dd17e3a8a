#include "serial/line_settings.h"

#include <array>
#include <cstddef>

namespace zek::serial {
namespace {

// The termios constant of each of kBaudRates, in the same order.
constexpr std::array<speed_t, kBaudRates.size()> kSpeeds{B1200,  B2400,  B4800,  B9600,
                                                         B19200, B38400, B57600, B115200};

constexpr std::uint8_t kSmallestByteSize = 5;
constexpr std::array<tcflag_t, 4> kByteSizeBits{CS5, CS6, CS7, CS8};

// Indexed by the parity code. With CMSPAR the parity bit is fixed: PARODD makes it 1 (mark).
constexpr tcflag_t kParityMask = PARENB | PARODD | CMSPAR;
constexpr std::array<tcflag_t, 5> kParityBits{0, PARENB | PARODD, PARENB, PARENB | PARODD | CMSPAR,
                                              PARENB | CMSPAR};

// Indexed by the stop-bits code. termios knows no one and a half stop bits; two is the
// nearest, and a receiver that expects one and a half accepts two.
constexpr std::array<tcflag_t, 3> kStopBits{0, CSTOPB, CSTOPB};

constexpr tcflag_t kSoftwareFlowBits = IXON | IXOFF | IXANY;

enum FlowCode : std::uint8_t { kNoFlow = 0, kHardwareFlow = 1, kSoftwareFlow = 2 };

// Hardware flow here is RTS/CTS; termios has no output flow control on DSR.
void ApplyFlow(termios& tio, std::uint8_t flow, const termios& found) {
    switch (flow) {
        case kNoFlow:
            tio.c_cflag &= ~CRTSCTS;
            tio.c_iflag &= ~kSoftwareFlowBits;
            break;
        case kHardwareFlow:
            tio.c_cflag |= CRTSCTS;
            tio.c_iflag &= ~kSoftwareFlowBits;
            break;
        case kSoftwareFlow:
            tio.c_cflag &= ~CRTSCTS;
            tio.c_iflag = (tio.c_iflag & ~kSoftwareFlowBits) | IXON | IXOFF;
            break;
        default:  // cfmakeraw cleared IXON: take the driver's flow bits back as they were
            tio.c_cflag = (tio.c_cflag & ~CRTSCTS) | (found.c_cflag & CRTSCTS);
            tio.c_iflag = (tio.c_iflag & ~kSoftwareFlowBits) | (found.c_iflag & kSoftwareFlowBits);
            break;
    }
}

}  // namespace

std::optional<speed_t> SpeedFor(std::uint32_t baud) {
    for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
        if (kBaudRates[i] == baud) return kSpeeds[i];
    }
    return std::nullopt;
}

std::optional<termios> RawTermios(const termios& found, const LineSettings& settings) {
    const auto speed = SpeedFor(settings.baud);
    const bool byteSizeKnown = settings.byteSize >= kSmallestByteSize &&
                               settings.byteSize < kSmallestByteSize + kByteSizeBits.size();
    if (!speed || !byteSizeKnown || settings.parity >= kParityBits.size() ||
        settings.stopBits >= kStopBits.size()) {
        return std::nullopt;
    }

    termios tio = found;
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // Line errors are never reported to the program; without INPCK a byte with a parity
    // error arrives as it was received instead of being replaced by NUL.
    tio.c_iflag &= ~INPCK;
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | kByteSizeBits[settings.byteSize - kSmallestByteSize];
    tio.c_cflag = (tio.c_cflag & ~kParityMask) | kParityBits[settings.parity];
    tio.c_cflag = (tio.c_cflag & ~CSTOPB) | kStopBits[settings.stopBits];
    ApplyFlow(tio, settings.flow, found);
    // Reads return at once with what has arrived; waiting is done with poll().
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, *speed) != 0 || cfsetospeed(&tio, *speed) != 0) return std::nullopt;
    return tio;
}

}  // namespace zek::serial

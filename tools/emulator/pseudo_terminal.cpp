/*
 * Sets up and tears down the pair of descriptors behind the emulated port. Open works in a fixed
 * order: master, grant and unlock, slave path, our own slave descriptor, raw settings; when a step
 * fails, it closes whatever the earlier ones opened. The slave path stored there is what
 * RenewSlaveHold reopens later, and the slave descriptor is what UnreadBySlave queries.
 */
#include "emulator/pseudo_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zek::emu {
namespace {

// Bytes pass both ways unchanged: no echo, no line editing, no CR/LF translation, no
// signals from control characters. The speed is the device's own, for whoever asks.
bool MakeRaw(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) return false;
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                               ICRNL | IXON | IXOFF);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    // A blocking read returns as soon as one byte has arrived, with no timer running.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return ::cfsetispeed(&settings, B19200) == 0 && ::cfsetospeed(&settings, B19200) == 0 &&
           ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool SetDescriptorFlags(int fd) {
    // The present flags are read first and merged below, since F_SETFL and F_SETFD replace the
    // whole set.
    const int statusFlags = ::fcntl(fd, F_GETFL);
    const int descriptorFlags = ::fcntl(fd, F_GETFD);
    return statusFlags >= 0 && descriptorFlags >= 0 &&
           ::fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, descriptorFlags | FD_CLOEXEC) == 0;
}

int OpenSlaveHold(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

bool PseudoTerminal::Open(std::string& error) {
    Close();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        !SetDescriptorFlags(master_)) {
        // The message is built before Close, because closing descriptors may overwrite errno.
        error = std::string("cannot create a pseudo-terminal: ") + ::strerror(errno);
        Close();
        return false;
    }
    const char* name = ::ptsname(master_);
    if (name == nullptr) {
        error = std::string("cannot name the pseudo-terminal: ") + ::strerror(errno);
        Close();
        return false;
    }
    slavePath_ = name;
    slaveHold_ = OpenSlaveHold(slavePath_);
    if (slaveHold_ < 0 || !MakeRaw(master_)) {
        error = "cannot prepare " + slavePath_ + ": " + ::strerror(errno);
        Close();
        return false;
    }
    return true;
}

// Resetting both descriptors to -1 makes a repeated call harmless, so Open, its failure paths and
// the destructor can call this in whatever state the object is.
void PseudoTerminal::Close() {
    if (slaveHold_ >= 0) ::close(slaveHold_);
    if (master_ >= 0) ::close(master_);
    slaveHold_ = -1;
    master_ = -1;
    slavePath_.clear();
}

std::size_t PseudoTerminal::UnreadBySlave() const {
    int unread = 0;
    if (slaveHold_ < 0 || ::ioctl(slaveHold_, FIONREAD, &unread) != 0 || unread < 0) return 0;
    return static_cast<std::size_t>(unread);
}

bool PseudoTerminal::RenewSlaveHold() {
    // If reopening fails, the field holds -1, not a stale number that Close might close again.
    if (slaveHold_ >= 0) ::close(slaveHold_);
    slaveHold_ = OpenSlaveHold(slavePath_);
    return slaveHold_ >= 0;
}

}  // namespace zek::emu

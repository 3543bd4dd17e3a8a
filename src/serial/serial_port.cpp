#include "serial/serial_port.h"

#include <cerrno>
#include <chrono>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "serial/deadline.h"

namespace zek::serial {
namespace {

// How long WriteAll waits in all for a driver whose output buffer is full.
constexpr std::chrono::milliseconds kWriteTimeLimit{1000};

// poll() that goes on after a signal with what is left of the time.
int PollUntil(pollfd* fds, nfds_t count, const Deadline& deadline) {
    for (;;) {
        const int ready = ::poll(fds, count, deadline.MillisecondsLeft());
        if (ready >= 0 || errno != EINTR) return ready;
    }
}

// With VMIN = VTIME = 0 an empty read also means "nothing yet", so a read of 0 bytes
// asks poll whether the line has hung up.
bool HungUp(int fd) {
    pollfd entry{fd, 0, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR)) != 0;
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

bool SwitchDtrOff(int fd) {
    int lines = TIOCM_DTR;
    if (::ioctl(fd, TIOCMBIC, &lines) == 0) return true;
    // A pseudo-terminal has no modem lines and answers ENOTTY (some drivers EINVAL):
    // there is no DTR to switch off, which is no reason to refuse the port.
    return errno == ENOTTY || errno == EINVAL;
}

// Writes the settings and reads them back: tcsetattr succeeds when any part of the change
// took, so the speed is checked on what the driver now reports. Only the speed: a
// pseudo-terminal always reports 8 data bits and no parity, whatever it was asked for.
bool ApplySettings(int fd, const termios& wanted) {
    termios applied{};
    return ::tcsetattr(fd, TCSANOW, &wanted) == 0 && ::tcgetattr(fd, &applied) == 0 &&
           ::cfgetospeed(&applied) == ::cfgetospeed(&wanted);
}

}  // namespace

SerialPort::~SerialPort() { Close(); }

SerialPort::SerialPort(SerialPort&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      saved_(other.saved_),
      haveSaved_(std::exchange(other.haveSaved_, false)),
      lost_(std::exchange(other.lost_, false)) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        saved_ = other.saved_;
        haveSaved_ = std::exchange(other.haveSaved_, false);
        lost_ = std::exchange(other.lost_, false);
    }
    return *this;
}

bool SerialPort::Open(const std::string& path, const LineSettings& settings) {
    Close();
    lost_ = false;
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    // Root ignores TIOCEXCL, so the lock is what keeps a second instance run as root away;
    // TIOCEXCL keeps out other programs that do not take the lock.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::tcgetattr(fd_, &saved_) != 0 ||
        ::ioctl(fd_, TIOCEXCL) != 0) {
        Close();
        return false;
    }
    haveSaved_ = true;
    const auto wanted = RawTermios(saved_, settings);
    if (!wanted || !ApplySettings(fd_, *wanted) || !SwitchDtrOff(fd_)) {
        Close();
        return false;
    }
    return true;
}

void SerialPort::Close() {
    if (fd_ < 0) return;
    if (haveSaved_) {
        // Failures are of no use here: a port that hung up refuses all three with EIO.
        ::tcflush(fd_, TCIOFLUSH);
        ::tcsetattr(fd_, TCSANOW, &saved_);
        // The exclusive flag belongs to the terminal, not to our descriptor, and outlives it
        // while anyone else keeps the terminal (the master of a pseudo-terminal does).
        ::ioctl(fd_, TIOCNXCL);
        haveSaved_ = false;
    }
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

ReadResult SerialPort::Read(std::uint8_t* buffer, std::size_t max) {
    if (fd_ < 0 || max == 0) return {};
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, max);
        if (got > 0) return {static_cast<std::size_t>(got), false};
        if (got < 0 && errno == EINTR) continue;
        const bool gone = got == 0 ? HungUp(fd_) : !WouldBlock(errno);
        if (gone) lost_ = true;
        return {0, gone};
    }
}

bool SerialPort::WriteAll(const std::uint8_t* data, std::size_t length) {
    if (fd_ < 0) return false;
    const Deadline deadline(kWriteTimeLimit);
    while (length > 0) {
        const ssize_t written = ::write(fd_, data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && !WouldBlock(errno)) {
            lost_ = true;  // EIO after a hang-up, EPIPE: nothing more will go out
            return false;
        }
        // The driver's buffer is full: wait until it takes more, but not for ever.
        pollfd entry{fd_, POLLOUT, 0};
        if (deadline.Passed() || PollUntil(&entry, 1, deadline) <= 0) return false;
    }
    return true;
}

bool SerialPort::WaitReadable(int timeoutMs, int wakeFd) const {
    // poll() skips entries with a negative descriptor: a closed port or no wake descriptor.
    pollfd entries[] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const Deadline deadline(std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs));
    return PollUntil(entries, 2, deadline) > 0 &&
           (entries[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace zek::serial

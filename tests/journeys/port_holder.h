#pragma once
// Another program on a serial device: it opens the device and takes the exclusive lock that
// serial programs take (flock), and keeps both until it goes away.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace zek::test {

class PortHolder {
public:
    explicit PortHolder(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~PortHolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

    // Opened and locked: nobody else holds the device.
    bool holds() const { return fd_ >= 0; }

    // The terminal is still in exclusive mode (TIOCEXCL), as a program that held it may leave it.
    bool FindsExclusiveMode() const {
        int exclusive = 0;
        return fd_ >= 0 && ::ioctl(fd_, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    }

private:
    int fd_;
};

}  // namespace zek::test

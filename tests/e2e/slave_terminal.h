#pragma once
// The program's end of the emulated port, opened the plain POSIX way (raw, non-blocking), so
// the emulator tests depend on nothing but the emulator itself.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zek::test {

class SlaveTerminal {
public:
    using Clock = std::chrono::steady_clock;
    using Done = std::function<bool(const std::string& received)>;

    explicit SlaveTerminal(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios settings{};
        if (fd_ < 0 || ::tcgetattr(fd_, &settings) != 0) return;
        ::cfmakeraw(&settings);
        ok_ = ::tcsetattr(fd_, TCSANOW, &settings) == 0;
    }
    ~SlaveTerminal() {
        if (fd_ >= 0) ::close(fd_);
    }
    SlaveTerminal(const SlaveTerminal&) = delete;
    SlaveTerminal& operator=(const SlaveTerminal&) = delete;

    bool ok() const { return ok_; }

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EAGAIN) {
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, kSendWaitMs);
                continue;
            }
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Every read() result, in order, until `done` holds for all of them together, the
    // deadline passes or the port hangs up.
    std::vector<std::string> ReadChunksUntil(const Done& done, std::chrono::milliseconds timeout) {
        const Clock::time_point deadline = Clock::now() + timeout;
        std::vector<std::string> chunks;
        std::string all;
        while (!done(all)) {
            std::string chunk;
            if (!ReadOnce(deadline, chunk)) break;
            all += chunk;
            chunks.push_back(std::move(chunk));
        }
        return chunks;
    }

    std::string ReadUntil(const Done& done, std::chrono::milliseconds timeout) {
        std::string all;
        for (const std::string& chunk : ReadChunksUntil(done, timeout)) all += chunk;
        return all;
    }

    // Everything that arrives within `window`: to show that nothing more comes.
    std::string ReadFor(std::chrono::milliseconds window) {
        return ReadUntil([](const std::string&) { return false; }, window);
    }

    // True once the other side has gone: poll reports a hang-up, or a read ends or fails.
    bool WaitForHangUp(std::chrono::milliseconds timeout) {
        const Clock::time_point deadline = Clock::now() + timeout;
        while (!hungUp_) {
            std::string ignored;
            if (!ReadOnce(deadline, ignored) && !hungUp_) return false;
        }
        return true;
    }

private:
    static constexpr int kSendWaitMs = 100;

    // One read; false at the deadline or on a hang-up.
    bool ReadOnce(Clock::time_point deadline, std::string& chunk) {
        while (!hungUp_) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[1024];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                chunk.assign(buffer, static_cast<std::size_t>(n));
                return true;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR) || (p.revents & POLLHUP) != 0)
                hungUp_ = true;
        }
        return false;
    }

    int fd_ = -1;
    bool ok_ = false;
    bool hungUp_ = false;
};

}  // namespace zek::test

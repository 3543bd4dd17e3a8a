#pragma once
// The built thermometer emulator as a child process of a test. Whatever happens in the
// test, the child is stopped and reaped when this object goes away.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace zek::test {

class EmulatorProcess {
public:
    using Clock = std::chrono::steady_clock;
    enum class Stderr { kShow, kDiscard };

    static constexpr std::chrono::milliseconds kStopGrace{5000};

    explicit EmulatorProcess(const std::vector<std::string>& arguments,
                             Stderr stderrMode = Stderr::kShow) {
        int out[2];
        if (::pipe(out) != 0) return;
        ::fcntl(out[0], F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        if (stderrMode == Stderr::kDiscard) {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
        std::vector<std::string> words{ZEK_EMULATOR_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        stdout_ = out[0];
    }

    ~EmulatorProcess() {
        if (running()) {
            // A child that ignores SIGTERM is not left behind.
            if (!Stop(SIGTERM, kStopGrace)) Stop(SIGKILL, kStopGrace);
        }
        if (stdout_ >= 0) ::close(stdout_);
    }

    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    bool running() const { return pid_ > 0 && !status_; }

    // The next line the emulator prints (without its line feed); empty on timeout or exit.
    std::optional<std::string> NextLine(std::chrono::milliseconds timeout) {
        const Clock::time_point deadline = Clock::now() + timeout;
        std::size_t end;
        while ((end = pending_.find('\n')) == std::string::npos) {
            if (!ReadOutput(deadline)) return std::nullopt;
        }
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
    }

    // Waits for the child to end by itself; its wait status, or nothing if it is still running.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout) {
        if (pid_ <= 0 || status_) return status_;
        const Clock::time_point deadline = Clock::now() + timeout;
        // The pipe closes when the child ends: a real wait, with no polling of waitpid.
        while (ReadOutput(deadline)) {
        }
        if (!outputClosed_) return std::nullopt;
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) status_ = status;
        return status_;
    }

    // Sends `signal` and waits for the child to end; its wait status.
    std::optional<int> Stop(int signal, std::chrono::milliseconds timeout = kStopGrace) {
        if (running()) ::kill(pid_, signal);
        return WaitForExit(timeout);
    }

private:
    // Reads what is there; false when the deadline passed or the child closed its output.
    bool ReadOutput(Clock::time_point deadline) {
        if (stdout_ < 0 || outputClosed_) return false;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{stdout_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0) return errno == EINTR;
        if (ready == 0) return false;
        char buffer[512];
        const ssize_t n = ::read(stdout_, buffer, sizeof buffer);
        if (n < 0) return errno == EINTR || errno == EAGAIN;
        if (n == 0) {
            outputClosed_ = true;
            return false;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    bool outputClosed_ = false;
    std::string pending_;
    std::optional<int> status_;
};

}  // namespace zek::test

#pragma once
// A program run as a child process of a test, its output read through a pipe. Whatever
// happens in the test, the child is stopped and reaped when this object goes away.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace zek::test {

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;
    // kMerge: the child's standard error comes through the same pipe as its output.
    enum class Stderr { kShow, kDiscard, kMerge };

    static constexpr std::chrono::milliseconds kStopGrace{5000};

    // Starts `program` with `arguments` in this process's environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 Stderr stderrMode = Stderr::kShow) {
        int out[2];
        if (::pipe(out) != 0) return;
        ::fcntl(out[0], F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (stderrMode == Stderr::kMerge) {
            posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        }
        posix_spawn_file_actions_addclose(&actions, out[1]);
        if (stderrMode == Stderr::kDiscard) {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        stdout_ = out[0];
        // Readable once the child has ended, even if something it started keeps its output.
        if (pid_ > 0) ended_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    }

    ~ChildProcess() {
        if (running()) {
            // A child that ignores SIGTERM is not left behind.
            if (!Stop(SIGTERM, kStopGrace)) Stop(SIGKILL, kStopGrace);
        }
        if (stdout_ >= 0) ::close(stdout_);
        if (ended_ >= 0) ::close(ended_);
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0 && !status_; }
    pid_t pid() const { return pid_; }

    // The next line the child prints (without its line feed); empty on timeout or exit.
    std::optional<std::string> NextLine(std::chrono::milliseconds timeout) {
        const Clock::time_point deadline = Clock::now() + timeout;
        std::size_t end;
        while ((end = pending_.find('\n')) == std::string::npos) {
            if (!Await(deadline, false)) return std::nullopt;
        }
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
    }

    // Waits for the child to end by itself; its wait status, or nothing if it is still running.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout) {
        if (pid_ <= 0 || status_) return status_;
        const Clock::time_point deadline = Clock::now() + timeout;
        // A real wait on the process's end, reading its output meanwhile so it never blocks.
        while (Await(deadline, true)) {
        }
        if (!hasEnded_) return std::nullopt;
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) status_ = status;
        return status_;
    }

    // Sends `signal` and leaves the child to it.
    void Signal(int signal) {
        if (running()) ::kill(pid_, signal);
    }

    // Sends `signal` and waits for the child to end; its wait status.
    std::optional<int> Stop(int signal, std::chrono::milliseconds timeout = kStopGrace) {
        Signal(signal);
        return WaitForExit(timeout);
    }

private:
    // Waits for output or, when `forEnd`, for the child's end; reads what is there. False
    // when the deadline passed, the output closed (when waiting for output) or the child ended.
    bool Await(Clock::time_point deadline, bool forEnd) {
        if (forEnd ? hasEnded_ : outputClosed_) return false;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd watched[2] = {{outputClosed_ ? -1 : stdout_, POLLIN, 0}, {ended_, POLLIN, 0}};
        const int ready = ::poll(watched, forEnd ? 2 : 1, static_cast<int>(left));
        if (ready < 0) return errno == EINTR;
        if (ready == 0) return false;
        if (watched[1].revents != 0) hasEnded_ = true;
        if (watched[0].revents != 0) {
            char buffer[512];
            const ssize_t n = ::read(stdout_, buffer, sizeof buffer);
            if (n > 0) {
                pending_.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                outputClosed_ = true;
                return forEnd;
            }
            return true;
        }
        return !hasEnded_;
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    int ended_ = -1;
    bool outputClosed_ = false;
    bool hasEnded_ = false;
    std::string pending_;
    std::optional<int> status_;
};

}  // namespace zek::test

#pragma once
// The second, ordinary account the test command creates, and work run as that user in a
// child process. Tests that need it skip when it is missing or when they do not run as root.

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>

namespace zek::test {

inline constexpr const char* kTestUserName = "zek6418-test";
inline constexpr const char* kNoTestUserMessage =
    "needs root and the account zek6418-test (tools/dev/test.sh creates it)";

struct TestUser {
    uid_t uid;
    gid_t gid;
};

// The account, when this process may become it.
inline std::optional<TestUser> FindTestUser() {
    if (::geteuid() != 0) return std::nullopt;
    const passwd* entry = ::getpwnam(kTestUserName);
    if (!entry || entry->pw_uid == 0) return std::nullopt;
    return TestUser{entry->pw_uid, entry->pw_gid};
}

// A child process doing `work` as `user`; its exit code is what `work` returns. The child is
// killed and reaped when the object goes, whatever happened in the test.
class ChildAsUser {
public:
    ChildAsUser(const TestUser& user, const std::function<int()>& work) : pid_(::fork()) {
        if (pid_ != 0) return;
        const bool became = ::setgroups(0, nullptr) == 0 &&
                            ::setresgid(user.gid, user.gid, user.gid) == 0 &&
                            ::setresuid(user.uid, user.uid, user.uid) == 0;
        ::_exit(became ? work() : kCouldNotBecomeUser);
    }
    ~ChildAsUser() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildAsUser(const ChildAsUser&) = delete;
    ChildAsUser& operator=(const ChildAsUser&) = delete;

    // The exit code once the child has ended within `limit`; nothing if it did not, or was
    // killed, or could not become the user.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        if (pid_ <= 0) return std::nullopt;
        if (!status_) {
            // A descriptor of the process becomes readable when it ends: a real wait.
            const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
            if (process < 0) return std::nullopt;
            pollfd ended{process, POLLIN, 0};
            const bool done = ::poll(&ended, 1, static_cast<int>(limit.count())) == 1;
            ::close(process);
            int status = 0;
            if (!done || ::waitpid(pid_, &status, 0) != pid_) return std::nullopt;
            status_ = status;
        }
        if (!WIFEXITED(*status_) || WEXITSTATUS(*status_) == kCouldNotBecomeUser) {
            return std::nullopt;
        }
        return WEXITSTATUS(*status_);
    }

private:
    static constexpr int kCouldNotBecomeUser = 125;
    pid_t pid_;
    std::optional<int> status_;
};

// Runs `work` as `user` and waits for it.
inline std::optional<int> RunAsUser(const TestUser& user, const std::function<int()>& work,
                                    std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return ChildAsUser(user, work).Wait(limit);
}

}  // namespace zek::test

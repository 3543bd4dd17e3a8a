// The real program process, measuring from the emulator on a pseudo-terminal, ended by the
// signals a terminal or a session manager sends: it must leave the port as it found it, for
// an ordinary user's next start.

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "journeys/emulator_device.h"
#include "measure/journal_file.h"
#include "serial/line_settings.h"
#include "serial/port_registry.h"
#include "serial/serial_port.h"
#include "settings/settings_file.h"
#include "support/child_process.h"
#include "support/scoped_ports.h"
#include "support/scratch_folder.h"
#include "support/test_user.h"

namespace {

using namespace std::chrono_literals;
using zek::test::ChildProcess;
using zek::test::EmulatorDevice;

// The window's close waits for the link to stop, and the program must be gone soon after: a
// passing program is gone within a second, the bound is for a loaded machine.
constexpr auto kExitLimit = 20s;
constexpr auto kLinkLimit = 15s;
constexpr auto kStreamingTime = 1s;
constexpr auto kGlance = 20ms;
constexpr const char* kSearchOnStart = "ZEK6418_SEARCH_ON_START";
constexpr const char* kRecordInterval = "50";

// The terminal as the test sees it through a descriptor of its own, which keeps the settings
// readable whatever the program does (root passes the exclusive flag).
class WatchedPort {
public:
    explicit WatchedPort(const std::string& path)
        : path_(path), fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd_ >= 0) ::tcgetattr(fd_, &before_);
        // The ordinary user may use the device, as a member of its group would.
        ::chmod(path.c_str(), 0666);
    }
    ~WatchedPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    WatchedPort(const WatchedPort&) = delete;
    WatchedPort& operator=(const WatchedPort&) = delete;

    bool ok() const { return fd_ >= 0; }

    bool Exclusive() const {
        int exclusive = 0;
        return ::ioctl(fd_, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    }

    bool SettingsAsBefore() const {
        termios now{};
        return ::tcgetattr(fd_, &now) == 0 && now.c_iflag == before_.c_iflag &&
               now.c_oflag == before_.c_oflag && now.c_cflag == before_.c_cflag &&
               now.c_lflag == before_.c_lflag &&
               std::memcmp(now.c_cc, before_.c_cc, sizeof now.c_cc) == 0 &&
               cfgetispeed(&now) == cfgetispeed(&before_) &&
               cfgetospeed(&now) == cfgetospeed(&before_);
    }

    // The program holds the port for its link: exclusive use for a whole stretch of streaming.
    // The terminal gives no notice of its flags changing, so they are looked at now and then.
    bool WaitUntilLinked() const {
        const auto deadline = std::chrono::steady_clock::now() + kLinkLimit;
        auto heldSince = std::chrono::steady_clock::now();
        bool held = false;
        while (std::chrono::steady_clock::now() < deadline) {
            const bool exclusive = Exclusive();
            if (exclusive && !held) heldSince = std::chrono::steady_clock::now();
            held = exclusive;
            if (held && std::chrono::steady_clock::now() - heldSince >= kStreamingTime) {
                return true;
            }
            std::this_thread::sleep_for(kGlance);
        }
        return false;
    }

    // What the next start of the program does, as an ordinary user: open the port for its
    // exclusive use with the thermometer's settings.
    bool OrdinaryUserCanOpen(const zek::test::TestUser& user) const {
        const std::optional<int> code = zek::test::RunAsUser(user, [this] {
            zek::serial::SerialPort port;
            return port.Open(path_, zek::serial::LineSettings{}) ? 0 : 1;
        });
        return code == 0;
    }

private:
    std::string path_;
    int fd_;
    termios before_{};
};

// The program's search on start, and its ports named, for the life of the object.
// Session journals and the settings file go to scratch folders: a run cut off by a signal would
// otherwise make the next start ask about it, and nothing may be written outside scratch folders.
class ProgramEnvironment {
public:
    explicit ProgramEnvironment(const std::string& port) : ports_(port) {
        ::setenv(kSearchOnStart, "1", 1);
        ::setenv(zek::measure::kJournalDirVariable, journals_.path().c_str(), 1);
        ::setenv(zek::settings::kSettingsFileVariable,
                 (settings_.path() / "zek6418.conf").c_str(), 1);
    }
    ~ProgramEnvironment() {
        ::unsetenv(kSearchOnStart);
        ::unsetenv(zek::measure::kJournalDirVariable);
        ::unsetenv(zek::settings::kSettingsFileVariable);
    }

private:
    zek::test::ScopedPorts ports_;
    zek::test::ScratchFolder journals_;
    zek::test::ScratchFolder settings_;
};

std::string SignalName(int signal) { return sigabbrev_np(signal); }

class StopSignal : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        user_ = zek::test::FindTestUser();
        if (!user_) GTEST_SKIP() << zek::test::kNoTestUserMessage;
        thermometer_.emplace(std::vector<std::string>{"--interval", kRecordInterval});
        ASSERT_TRUE(thermometer_->ok());
        port_.emplace(thermometer_->path());
        ASSERT_TRUE(port_->ok());
        environment_.emplace(thermometer_->path());
    }

    // The port left as the program found it, and free for the next user.
    void ExpectPortLeftClean() {
        EXPECT_TRUE(port_->SettingsAsBefore()) << "the line settings were not restored";
        EXPECT_FALSE(port_->Exclusive()) << "the exclusive-use flag stayed set";
        EXPECT_TRUE(port_->OrdinaryUserCanOpen(*user_)) << "an ordinary user cannot open it";
    }

    std::optional<zek::test::TestUser> user_;
    std::optional<EmulatorDevice> thermometer_;
    std::optional<WatchedPort> port_;
    std::optional<ProgramEnvironment> environment_;
};

TEST_P(StopSignal, EndsTheProgramAsItsWindowCloseDoes) {
    ChildProcess program(ZEK_PROGRAM_PATH, {});
    ASSERT_TRUE(port_->WaitUntilLinked()) << "the program never took the port";

    const auto sent = std::chrono::steady_clock::now();
    program.Signal(GetParam());
    const std::optional<int> status = program.WaitForExit(kExitLimit);
    ASSERT_TRUE(status) << "still running " << kExitLimit.count() << " s after the signal";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    RecordProperty("milliseconds_to_exit",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - sent)
                                        .count()));
    ExpectPortLeftClean();
}

// Early signals meet the program before its window or its link is up: it ends either way, by
// the default action before it listens, cleanly afterwards, and the port stays usable.
TEST_P(StopSignal, DuringTheStartEndsTheProgramAndLeavesThePortUsable) {
    for (const auto delay : {0ms, 100ms, 400ms, 800ms, 1100ms, 1400ms, 1800ms}) {
        ChildProcess program(ZEK_PROGRAM_PATH, {});
        std::this_thread::sleep_for(delay);
        program.Signal(GetParam());
        const std::optional<int> status = program.WaitForExit(kExitLimit);
        ASSERT_TRUE(status) << "still running after a signal " << delay.count() << " ms in";
        EXPECT_TRUE((WIFEXITED(*status) && WEXITSTATUS(*status) == 0) ||
                    (WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()))
            << "wait status " << *status << " after a signal " << delay.count() << " ms in";
        ExpectPortLeftClean();
    }
}

INSTANTIATE_TEST_SUITE_P(Program, StopSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& signal) {
                             return SignalName(signal.param);
                         });

using SecondSignal = StopSignal;

// What /proc tells of a process: whether it still catches `signal` itself, and whether it is
// still alive (not a zombie waiting to be reaped).
struct SignalView {
    bool catches = false;
    bool alive = false;
};
SignalView ViewOf(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    SignalView view;
    std::string field;
    while (status >> field) {
        if (field == "State:") {
            std::string state;
            status >> state;
            view.alive = state != "Z" && state != "X";
        } else if (field == "SigCgt:") {
            std::string mask;
            status >> mask;
            view.catches = (std::stoull(mask, nullptr, 16) >> (signal - 1)) & 1U;
        }
    }
    return view;
}

// The user who presses Ctrl+C again does not want to wait for the close. The shutdown itself
// is quick, so the second signal is sent the moment the first one has been taken up (the
// program then no longer catches SIGINT) while the program is still running.
TEST_F(SecondSignal, DuringTheShutdownEndsTheProgramAtOnce) {
    ChildProcess program(ZEK_PROGRAM_PATH, {});
    ASSERT_TRUE(port_->WaitUntilLinked()) << "the program never took the port";
    ASSERT_TRUE(ViewOf(program.pid(), SIGINT).catches);
    program.Signal(SIGINT);
    const auto deadline = std::chrono::steady_clock::now() + kExitLimit;
    SignalView view = ViewOf(program.pid(), SIGINT);
    while (view.catches && view.alive && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100us);
        view = ViewOf(program.pid(), SIGINT);
    }
    ASSERT_FALSE(view.catches) << "the first signal never handed SIGINT back";
    if (!view.alive) GTEST_SKIP() << "the shutdown ended before a second signal could be sent";
    program.Signal(SIGINT);
    const std::optional<int> status = program.WaitForExit(kExitLimit);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << "wait status " << *status;
}

}  // namespace

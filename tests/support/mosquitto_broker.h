#pragma once
// A real Mosquitto broker for a test: on 127.0.0.1 at a free port, configured in a scratch
// folder, anonymous, without persistence (a restart loses every retained message, as a broker
// restarted from scratch does). Stopped when the object goes, also when the test fails.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/scratch_folder.h"

namespace zek::test {

class MosquittoBroker {
public:
    static constexpr std::chrono::milliseconds kReadyBound{30000};
    static constexpr std::chrono::milliseconds kStopAttemptBound{2000};
    static constexpr int kStopAttempts = 15;

    // `extraConfig` is added to the listener's lines (e.g. TLS files).
    explicit MosquittoBroker(const std::string& extraConfig = "") : port_(FreePort()) {
        const std::filesystem::path config = folder_.path() / "mosquitto.conf";
        const passwd* account = ::getpwuid(::geteuid());
        std::ofstream(config) << "listener " << port_ << " 127.0.0.1\n"
                              << extraConfig << "allow_anonymous true\n"
                              << "persistence false\n"
                              // Run as root, the broker would switch to an account of its own.
                              << "user " << (account ? account->pw_name : "root") << "\n"
                              << "log_dest stdout\nlog_type error\nlog_type warning\n"
                              << "log_type notice\nlog_type information\n";
        configPath_ = config.string();
        Start();
    }

    int port() const { return port_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    // True once the broker said it runs: its listener is open by then.
    bool ready() const { return ready_; }

    // Starts the broker (again, on the same port) and waits until it runs.
    bool Start() {
        // Line-buffered, or its log would sit in the pipe's buffer until it ends.
        process_ = std::make_unique<ChildProcess>(
            "/usr/bin/stdbuf", std::vector<std::string>{"-oL", "/usr/sbin/mosquitto", "-c", configPath_},
            ChildProcess::Stderr::kDiscard);
        ready_ = false;
        const auto deadline = ChildProcess::Clock::now() + kReadyBound;
        while (!ready_ && ChildProcess::Clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - ChildProcess::Clock::now());
            const std::optional<std::string> line = process_->NextLine(left);
            if (!line) break;
            ready_ = line->find(" running") != std::string::npos;
        }
        return ready_;
    }

    // Stops the broker and waits for it to be gone. Mosquitto 2.0 arms its main loop only
    // after saying it runs, and a SIGTERM that comes in between is lost: it is sent again
    // until the broker ends.
    bool Stop() {
        ready_ = false;
        bool stopped = !process_;
        for (int attempt = 0; !stopped && attempt < kStopAttempts; ++attempt) {
            stopped = process_->Stop(SIGTERM, kStopAttemptBound).has_value();
        }
        process_.reset();
        return stopped;
    }

private:
    static int FreePort() {
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        ::close(probe);
        return port;
    }

    ScratchFolder folder_;
    int port_;
    std::string configPath_;
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
};

}  // namespace zek::test

// Figures for the thermometer link: how much of one core the receive worker takes while the
// link is idle, while the device streams at the full line rate and while its port does not
// open, and how long a search over all port numbers takes when no port answers.
//
// Runs on pseudo-terminals named through ZEK6418_PORTS; never on a real serial port.
// Usage: link_bench [--seconds N]   (each worker figure is measured over N seconds, default 10)

#include <pthread.h>
#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "link/discovery.h"
#include "link/link_shared.h"
#include "link/receive_worker.h"
#include "serial/port_registry.h"
#include "support/pty_pair.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using zek::link::LinkShared;

constexpr int kDefaultSeconds = 10;
// 19200 baud, 8N1: ten bit times per byte.
constexpr int kLineBytesPerSecond = 19200 / 10;
// The device sends in bursts this often, as the program's rxTimer looks at the ring.
constexpr auto kBurstInterval = 50ms;
constexpr int kSearchRepeats = 5;

double ThreadCpuSeconds(std::thread& thread) {
    clockid_t clock{};
    timespec used{};
    if (pthread_getcpuclockid(thread.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0) {
        return 0.0;
    }
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// A receive worker on its own thread, stopped and joined on destruction.
class RunningWorker {
public:
    explicit RunningWorker(LinkShared& shared) : shared_(shared), worker_(shared) {
        thread_ = std::thread([this] { worker_.Run([] { return false; }); });
    }
    ~RunningWorker() {
        shared_.RequestStop();
        thread_.join();
    }
    RunningWorker(const RunningWorker&) = delete;
    RunningWorker& operator=(const RunningWorker&) = delete;

    // Share of one core the worker used over `span`, while `during` runs on this thread.
    template <typename During>
    double CoreShareOver(std::chrono::seconds span, During during) {
        const double cpuBefore = ThreadCpuSeconds(thread_);
        const auto wallBefore = Clock::now();
        during(wallBefore + span);
        const double cpu = ThreadCpuSeconds(thread_) - cpuBefore;
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        return 100.0 * cpu / wall;
    }

private:
    LinkShared& shared_;
    zek::link::ReceiveWorker worker_;
    std::thread thread_;
};

void PrepareComOne(LinkShared& shared, const std::string& path) {
    ::setenv(zek::serial::kPortsVariable, path.c_str(), 1);
    shared.comPortNumber = 1;
    shared.PrepareLink();
}

bool WaitForLink(LinkShared& shared) {
    const auto end = Clock::now() + 5s;
    while (shared.linkActive.load() == 0) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Takes the pending bytes every rxTimer period, as the program does; returns how many.
std::size_t ConsumeUntil(LinkShared& shared, Clock::time_point end) {
    std::size_t taken = 0;
    for (auto next = Clock::now(); next < end; next += kBurstInterval) {
        std::this_thread::sleep_until(next);
        zek::link::ParkedScope parked(shared.gate);
        taken += shared.ring.Pending().size();
        shared.ring.Reset();
    }
    return taken;
}

void IdleLink(std::chrono::seconds span) {
    zek::test::PtyPair device;
    LinkShared shared;
    PrepareComOne(shared, device.slavePath());
    RunningWorker worker(shared);
    if (!WaitForLink(shared)) {
        std::printf("idle link: the worker did not link\n");
        return;
    }
    const double share = worker.CoreShareOver(
        span, [](Clock::time_point end) { std::this_thread::sleep_until(end); });
    std::printf("idle link:           %6.3f %% of one core (target under 2 %%)\n", share);
}

void StreamingLink(std::chrono::seconds span) {
    zek::test::PtyPair device;
    LinkShared shared;
    PrepareComOne(shared, device.slavePath());
    RunningWorker worker(shared);
    if (!WaitForLink(shared)) {
        std::printf("streaming link: the worker did not link\n");
        return;
    }
    std::atomic<bool> streaming{true};
    std::size_t sent = 0;
    std::thread line([&] {
        const std::string burst(kLineBytesPerSecond * kBurstInterval / 1s, 'x');
        for (auto next = Clock::now(); streaming.load(); next += kBurstInterval) {
            std::this_thread::sleep_until(next);
            if (!device.Send(burst)) return;
            sent += burst.size();
        }
    });
    std::size_t received = 0;
    const double share = worker.CoreShareOver(
        span, [&](Clock::time_point end) { received = ConsumeUntil(shared, end); });
    streaming = false;
    line.join();
    std::printf("streaming 1920 B/s:  %6.3f %% of one core, %zu of %zu bytes taken\n", share,
                received, sent);
}

void PortThatNeverOpens(std::chrono::seconds span) {
    LinkShared shared;
    PrepareComOne(shared, "/nonexistent/zek6418-bench-com1");
    RunningWorker worker(shared);
    const double share = worker.CoreShareOver(
        span, [](Clock::time_point end) { std::this_thread::sleep_until(end); });
    std::printf("port never opens:    %6.3f %% of one core\n", share);
}

class SilentActions : public zek::link::DiscoveryActions {
public:
    // The 200 ms the program gives a running worker to let go are not part of the figure.
    void StopLinkForNewSearch() override {}
    void ShowStatus(bool, const std::string&) override {}
    void StopScanTimer() override {}
    void StartScanTimer(int) override {}
    void StartLink() override {}
};

void SearchWithoutAnswer(const char* what, const std::string& entry) {
    std::string list = entry;
    for (int port = 2; port <= zek::link::kLastSearchedPort; ++port) list += ":" + entry;
    ::setenv(zek::serial::kPortsVariable, list.c_str(), 1);
    LinkShared shared;
    SilentActions actions;
    double totalMs = 0;
    for (int run = 0; run < kSearchRepeats; ++run) {
        shared.comPortNumber = 1;
        const auto start = Clock::now();
        zek::link::DiscoveryStep(shared, actions);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    std::printf("search of %d ports, %s: %8.2f ms per search (mean of %d)\n",
                zek::link::kLastSearchedPort, what, totalMs / kSearchRepeats, kSearchRepeats);
}

int SecondsFromArguments(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            const int seconds = std::atoi(argv[i + 1]);
            if (seconds > 0) return seconds;
        }
    }
    return kDefaultSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    const std::chrono::seconds span(SecondsFromArguments(argc, argv));
    std::printf("receive worker, measured over %lld s each\n",
                static_cast<long long>(span.count()));
    IdleLink(span);
    StreamingLink(span);
    PortThatNeverOpens(span);
    SearchWithoutAnswer("all absent entries", "");
    SearchWithoutAnswer("all non-existent paths", "/nonexistent/zek6418-bench-com");
    return 0;
}

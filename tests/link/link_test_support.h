#pragma once
// Helpers shared by the link tests: COM ports named through the environment, waits with a
// deadline, a worker on its own thread, and a look at the ring while the worker is parked.

#include <stdlib.h>
#include <sys/ioctl.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "link/link_shared.h"
#include "link/park_gate.h"
#include "link/receive_worker.h"
#include "serial/ccomm.h"
#include "serial/port_registry.h"
#include "support/scoped_ports.h"

namespace zek::test {

using namespace std::chrono_literals;

inline constexpr auto kDeadline = 5s;

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = kDeadline) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A port list with `count` absent ports, then `path` (if given) as the next COM number.
inline std::string PortList(int absentBefore, const std::string& path = {}) {
    std::string list(static_cast<std::size_t>(absentBefore), ':');
    return list + path;
}

// A copy of the pending bytes, taken while the worker is parked.
inline std::string ParkedPending(link::LinkShared& shared) {
    link::ParkedScope parked(shared.gate);
    return std::string(shared.ring.Pending());
}

// Bytes the driver holds for the open port; only while no worker thread uses it.
inline int QueuedInput() {
    int queued = 0;
    if (::ioctl(serial::comHandle().Fd(), FIONREAD, &queued) != 0) return -1;
    return queued;
}

// A receive worker running on a thread of its own; a test that leaves early still stops it.
class WorkerThread {
public:
    explicit WorkerThread(link::LinkShared& shared)
        : shared_(shared), worker_(shared), ended_(finished_.get_future()) {
        thread_ = std::thread([this] {
            worker_.Run([] { return false; });
            finished_.set_value();
        });
    }
    ~WorkerThread() {
        if (!Ended()) shared_.RequestStop();
        thread_.join();
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    bool WaitEnded(std::chrono::milliseconds limit = kDeadline) {
        return ended_.wait_for(limit) == std::future_status::ready;
    }
    bool Ended() { return WaitEnded(0ms); }
    // Only after it has ended.
    const link::ReceiveWorker& worker() const { return worker_; }

private:
    link::LinkShared& shared_;
    link::ReceiveWorker worker_;
    std::promise<void> finished_;
    std::future<void> ended_;
    std::thread thread_;
};

}  // namespace zek::test

#include "link/park_gate.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace zek::link {

ParkGate::ParkGate() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ParkGate::~ParkGate() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void ParkGate::Park() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Requested even when no worker runs: one that starts now stops at its first checkpoint
    // before it touches the ring.
    ++parkDepth_;
    Wake();
    changed_.wait(lock, [this] { return parkedWorkers_ == runningWorkers_; });
}

void ParkGate::Release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (--parkDepth_ > 0) return;
    }
    changed_.notify_all();
}

bool ParkGate::AnyWorkerRunning() {
    std::lock_guard<std::mutex> lock(mutex_);
    return runningWorkers_ > 0;
}

bool ParkGate::WaitUntilNoWorker(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, bound, [this] { return runningWorkers_ == 0; });
}

void ParkGate::WorkerStarted() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++runningWorkers_;
}

void ParkGate::WorkerEnded() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --runningWorkers_;
    }
    // A Park or a stop waiting for this worker need not wait any longer.
    changed_.notify_all();
}

void ParkGate::Checkpoint() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (parkDepth_ == 0) return;
    ++parkedWorkers_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return parkDepth_ == 0; });
    --parkedWorkers_;
}

void ParkGate::Wake() {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    // A full counter already means "wake"; nothing to do when the write is refused.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void ParkGate::DrainWake() {
    if (wakeFd_ < 0) return;
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
}

void ParkGate::WaitForWake(int timeoutMs) {
    pollfd wake{wakeFd_, POLLIN, 0};
    // With no descriptor poll() on nothing is a plain timed wait.
    ::poll(&wake, wakeFd_ >= 0 ? 1 : 0, timeoutMs);
    DrainWake();
}

}  // namespace zek::link

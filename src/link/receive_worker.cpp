#include "link/receive_worker.h"

#include <algorithm>

#include "link/port_settings.h"

namespace zek::link {

ReceiveWorker::ReceiveWorker(LinkShared& shared, int reopenPauseMs)
    : shared_(shared), generation_(shared.Generation()), reopenPauseMs_(reopenPauseMs) {}

void ReceiveWorker::Run(const std::function<bool()>& testDestroy) {
    shared_.gate.WorkerStarted();
    for (;;) {
        shared_.gate.Checkpoint();
        if (testDestroy() || stopRequested_) break;
        PollPort();
    }
    ReleasePort();
    shared_.gate.WorkerEnded();
}

void ReceiveWorker::PollPort() {
    MoveBacklogToRing();
    if (portOpen_) {
        ServeOpenPort();
    } else {
        TryOpen();
    }
}

void ReceiveWorker::MoveBacklogToRing() {
    const std::size_t taken = shared_.ring.Store(backlog_.data(), backlog_.size());
    backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(taken));
}

void ReceiveWorker::TryOpen() {
    if (!shared_.IsCurrent(generation_)) {
        CloseAndStop();
        return;
    }
    const auto baud = baudRates[static_cast<std::size_t>(shared_.baudIndex.load())];
    SetPortOpen(OpenLinkPort(comm_, shared_.comPortNumber.load(), baud));
    // After every attempt, opened or not: the link counts as up while the worker tries.
    if (!shared_.MarkLinkActive(generation_)) {
        CloseAndStop();
        return;
    }
    // The port may come back (a device plugged in again); try again after a pause, not at once.
    if (!portOpen_) shared_.gate.WaitForWake(reopenPauseMs_);
}

void ReceiveWorker::ServeOpenPort() {
    // A parse that comes late loses no byte: what the ring has no room for waits in the
    // backlog, and once that is full, in the driver and then in the device.
    const auto room = static_cast<std::uint32_t>(
        std::min<std::size_t>(kMaxBytesPerPass, kBacklogSize - backlog_.size()));
    const std::uint32_t count = room > 0 ? comm_.ReadAvailable(readBuffer_.data(), room) : 0;
    backlog_.insert(backlog_.end(), readBuffer_.begin(), readBuffer_.begin() + count);
    MoveBacklogToRing();
    SendPending();
    if (shared_.linkActive.load() == 0 || !shared_.IsCurrent(generation_)) {
        CloseAndStop();
        return;
    }
    // The device is gone (its read or write failed for good): drop the dead port and open it
    // again from the next pass on, so the link resumes by itself when the device returns
    // under the same COM number.
    if (comm_.DeviceLost()) {
        ReleasePort();
        return;
    }
    if (room == 0) {
        // Ring and backlog full. The port stays readable while bytes wait in the driver:
        // waiting on it would spin. The next parse parks the worker and so wakes it, as a stop
        // or a trigger does; the bound only keeps a wake that never came from holding it.
        shared_.gate.WaitForWake(kIdleWaitMs);
    } else if (count == 0) {
        comm_.WaitForInput(kIdleWaitMs, shared_.gate.WakeFd());
        shared_.gate.DrainWake();
    }
}

void ReceiveWorker::SendPending() {
    shared_.tx.SendPending([this](const std::uint8_t* data, std::uint16_t length) {
        comm_.WriteBuffer(data, length);
    });
}

void ReceiveWorker::CloseAndStop() {
    ReleasePort();
    stopRequested_ = 1;
}

void ReceiveWorker::ReleasePort() {
    if (portOpen_) comm_.ClosePort();
    SetPortOpen(false);
}

void ReceiveWorker::SetPortOpen(bool open) {
    portOpen_ = open ? 1 : 0;
    // A worker of a stopped link no longer speaks for the port; the next link's does.
    if (shared_.IsCurrent(generation_)) shared_.portOpen.store(portOpen_);
}

}  // namespace zek::link

#include "link/receive_worker.h"

#include "link/port_settings.h"

namespace zek::link {

ReceiveWorker::ReceiveWorker(LinkShared& shared)
    : shared_(shared), generation_(shared.Generation()) {}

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
    if (portOpen_) {
        ServeOpenPort();
    } else {
        TryOpen();
    }
}

void ReceiveWorker::TryOpen() {
    if (!shared_.IsCurrent(generation_)) {
        CloseAndStop();
        return;
    }
    const auto baud = baudRates[static_cast<std::size_t>(shared_.baudIndex.load())];
    portOpen_ = OpenLinkPort(comm_, shared_.comPortNumber.load(), baud) ? 1 : 0;
    // After every attempt, opened or not: the link counts as up while the worker tries.
    if (!shared_.MarkLinkActive(generation_)) {
        CloseAndStop();
        return;
    }
    // The port may come back (a device plugged in again); try again after a pause, not at once.
    if (!portOpen_) shared_.gate.WaitForWake(kReopenPauseMs);
}

void ReceiveWorker::ServeOpenPort() {
    const std::uint32_t count = comm_.ReadAvailable(readBuffer_.data(), kMaxBytesPerPass);
    shared_.ring.Store(readBuffer_.data(), count);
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
    if (count == 0) {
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
    portOpen_ = 0;
}

}  // namespace zek::link

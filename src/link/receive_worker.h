#pragma once
// The receive worker's loop as plain C++: a toolkit thread owns one and runs it.
//
// The worker opens the found port, moves every byte that arrives into the ring (through its
// backlog while the ring is full), sends the queued trigger and, on a stop, closes the port
// and ends. Between passes it waits on the
// port and on the gate's wake descriptor, so an idle link costs next to no processor time
// and a park, a stop or a trigger still takes effect at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/link_shared.h"
#include "serial/ccomm.h"

namespace zek::link {

// Most bytes moved from the port in one pass.
inline constexpr std::uint32_t kMaxBytesPerPass = 255;
// Most bytes the worker keeps for the ring while the ring is full, about four seconds of the
// line. Up to this the bytes leave the driver at once: a device that goes away (a pulled
// adapter, a hang-up) takes what the driver still holds with it. Beyond it they wait there.
inline constexpr std::size_t kBacklogSize = 8192;
// How long an idle pass waits for input before it looks at the link again.
inline constexpr int kIdleWaitMs = 20;
// Pause between two attempts to open a port that does not open.
inline constexpr int kReopenPauseMs = 200;

class ReceiveWorker {
public:
    // Created on the GUI thread for the link generation current at that moment; a port that
    // does not open is tried again every `reopenPauseMs`.
    explicit ReceiveWorker(LinkShared& shared, int reopenPauseMs = kReopenPauseMs);
    ReceiveWorker(const ReceiveWorker&) = delete;
    ReceiveWorker& operator=(const ReceiveWorker&) = delete;

    // The whole life of the worker: passes until `testDestroy` says so or the worker has
    // stopped on request; the port is closed on the way out.
    void Run(const std::function<bool()>& testDestroy);
    // One pass. Worker thread only.
    void PollPort();
    // Sends what the GUI thread has queued. Worker thread only.
    void SendPending();

    // The worker's own state, 0 or 1: its port is open; it has stopped on request.
    std::uint8_t portOpen() const { return portOpen_; }
    std::uint8_t stopRequested() const { return stopRequested_; }
    // Bytes waiting in the backlog for room in the ring.
    std::size_t backlogged() const { return backlog_.size(); }

private:
    void TryOpen();
    void ServeOpenPort();
    void CloseAndStop();
    void ReleasePort();
    void SetPortOpen(bool open);
    void MoveBacklogToRing();

    LinkShared& shared_;
    const std::uint64_t generation_;
    const int reopenPauseMs_;
    serial::CComm comm_;
    std::array<std::uint8_t, kMaxBytesPerPass> readBuffer_{};
    // Bytes read from the port that the ring had no room for yet, oldest first; kept across a
    // lost device, since they were received.
    std::vector<std::uint8_t> backlog_;
    std::uint8_t portOpen_ = 0;
    std::uint8_t stopRequested_ = 0;
};

}  // namespace zek::link

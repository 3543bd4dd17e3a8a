#pragma once
// The transmit buffer: the GUI thread queues the measurement trigger, the worker sends it.
//
// No pause is needed: the GUI thread writes the buffer only while nothing is pending, the
// worker reads it only while something is. The pending end is published with release and
// taken with acquire, so each side sees the other's bytes complete.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zek::link {

inline constexpr std::size_t kTxBufferSize = 1024;
// Asks the thermometer for one measurement record.
inline constexpr std::array<std::uint8_t, 3> kTriggerCommand{'>', 'T', '\0'};

class TxQueue {
public:
    // GUI: false when a command is still pending (the new trigger is dropped).
    bool QueueTrigger();

    bool HasPending() const { return pendingEnd_.load(std::memory_order_acquire) != 0; }

    // Worker: hands the pending bytes to `send(const std::uint8_t*, std::uint16_t)` and marks
    // them sent whatever the send reports; a failed send is lost.
    template <typename Send>
    void SendPending(Send&& send) {
        const std::size_t end = pendingEnd_.load(std::memory_order_acquire);
        // Nothing pending: the buffer belongs to the GUI thread, which may be queueing now.
        if (end == 0) return;
        send(buffer_.data(), static_cast<std::uint16_t>(end));
        pendingEnd_.store(0, std::memory_order_release);
    }

    // Only while no worker runs: nothing pending.
    void Reset() { pendingEnd_.store(0, std::memory_order_release); }

private:
    std::array<std::uint8_t, kTxBufferSize> buffer_{};
    // One past the last pending byte; pending bytes always start at the buffer's start.
    std::atomic<std::size_t> pendingEnd_{0};
};

}  // namespace zek::link

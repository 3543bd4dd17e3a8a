#pragma once
// The receive ring: the worker stores what the port delivers, the GUI thread parses it.
//
// Sharing: Store() runs on the worker only. HasPending() may run on the GUI thread at any
// time. Everything else (the pending view, Consume, Reset) runs on the GUI thread only while
// the worker is parked at its checkpoint or does not exist; the park handshake orders the
// bytes, the atomics make sure no position is ever seen half-stored.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zek::link {

inline constexpr std::size_t kRingSize = 1024;

class RxRing {
public:
    // Worker: each byte at the write position; the position wraps to the start right after
    // the last byte of the ring. No overrun check: unparsed bytes are overwritten in place.
    void Store(const std::uint8_t* bytes, std::size_t count);

    // Any time: whether bytes wait to be parsed.
    bool HasPending() const;

    // Parked or no worker: the bytes from the read position up to the write position.
    std::string_view Pending() const;
    // Parked or no worker: drops the first `count` pending bytes and moves the rest to the
    // start of the ring, so an incomplete record waits there for its remainder.
    void Consume(std::size_t count);
    // Parked or no worker: nothing pending, both positions at the start.
    void Reset();

    // Parked or no worker: all kRingSize bytes as they lie, pending or not.
    std::string_view Contents() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

private:
    std::size_t PendingSize() const;

    std::array<std::uint8_t, kRingSize> bytes_{};
    std::atomic<std::size_t> read_{0};
    std::atomic<std::size_t> write_{0};
};

}  // namespace zek::link

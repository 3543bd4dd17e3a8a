#pragma once
// The receive ring: the worker stores what the port delivers, the GUI thread parses it.
//
// Sharing: Store() runs on the worker only. HasPending(), FreeSpace() and Full() may run on
// either thread at any time. Everything else (the pending view, Consume, Reset) runs on the
// GUI thread only while the worker is parked at its checkpoint or does not exist; the park
// handshake orders the bytes, the atomics make sure no position is ever seen half-stored.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zek::link {

inline constexpr std::size_t kRingSize = 1024;
// The most bytes pending at once: one place stays free for the end mark Consume() writes after
// the pending bytes.
inline constexpr std::size_t kRingCapacity = kRingSize - 1;

class RxRing {
public:
    // Worker: the bytes after the pending ones, at most FreeSpace() of them; returns how many
    // it took. A byte not yet parsed is never overwritten: what does not fit waits with the
    // worker until a parse makes room.
    std::size_t Store(const std::uint8_t* bytes, std::size_t count);
    // Any time: how many bytes Store() takes now.
    std::size_t FreeSpace() const;
    // Any time: no byte more fits until a parse consumes some.
    bool Full() const { return FreeSpace() == 0; }

    // Any time: whether bytes wait to be parsed.
    bool HasPending() const;

    // Parked or no worker: the bytes not yet parsed.
    std::string_view Pending() const;
    // Parked or no worker: drops the first `count` pending bytes and moves the rest to the
    // start of the ring, so an incomplete record waits there for its remainder. The pending
    // bytes therefore always start at the ring's start.
    void Consume(std::size_t count);
    // Parked or no worker: Consume() after a parse that was done with `parsed` bytes. A full
    // ring the parse took nothing from is dropped whole: a record is a small part of the ring,
    // so bytes that fill it without one complete record never become one, and keeping them
    // would stop the link for good.
    void ConsumeParsed(std::size_t parsed);
    // Parked or no worker: nothing pending.
    void Reset();

    // Parked or no worker: all kRingSize bytes as they lie, pending or not.
    std::string_view Contents() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

private:
    std::array<std::uint8_t, kRingSize> bytes_{};
    // The pending bytes run from the ring's start up to here.
    std::atomic<std::size_t> write_{0};
};

}  // namespace zek::link

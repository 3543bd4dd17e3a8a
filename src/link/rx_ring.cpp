#include "link/rx_ring.h"

#include <algorithm>
#include <cstring>

namespace zek::link {

std::size_t RxRing::Store(const std::uint8_t* bytes, std::size_t count) {
    const std::size_t write = write_.load(std::memory_order_relaxed);
    const std::size_t taken = std::min(count, FreeSpace());
    // An empty backlog hands over no pointer at all.
    if (taken == 0) return 0;
    std::memcpy(bytes_.data() + write, bytes, taken);
    // One release per call: the GUI side either sees the new position with its bytes or
    // the old one.
    write_.store(write + taken, std::memory_order_release);
    return taken;
}

std::size_t RxRing::FreeSpace() const {
    return kRingCapacity - write_.load(std::memory_order_acquire);
}

bool RxRing::HasPending() const { return write_.load(std::memory_order_acquire) != 0; }

std::string_view RxRing::Pending() const {
    return {reinterpret_cast<const char*>(bytes_.data()), write_.load(std::memory_order_acquire)};
}

void RxRing::Consume(std::size_t count) {
    const std::size_t pending = write_.load(std::memory_order_acquire);
    const std::size_t tail = count < pending ? pending - count : 0;
    std::memmove(bytes_.data(), bytes_.data() + (pending - tail), tail);
    // The tail is shorter than the ring, so the terminator always fits; it keeps the
    // pending bytes readable as a NUL-terminated text.
    bytes_[tail] = 0;
    write_.store(tail, std::memory_order_release);
}

void RxRing::ConsumeParsed(std::size_t parsed) {
    Consume(parsed == 0 && Full() ? kRingCapacity : parsed);
}

void RxRing::Reset() {
    bytes_[0] = 0;
    write_.store(0, std::memory_order_release);
}

}  // namespace zek::link

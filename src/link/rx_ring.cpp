#include "link/rx_ring.h"

#include <cstring>

namespace zek::link {

void RxRing::Store(const std::uint8_t* bytes, std::size_t count) {
    std::size_t write = write_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) {
        bytes_[write] = bytes[i];
        if (++write >= kRingSize) write = 0;
    }
    // One release per call: the GUI side either sees the new position with its bytes or
    // the old one.
    write_.store(write, std::memory_order_release);
}

bool RxRing::HasPending() const {
    return write_.load(std::memory_order_acquire) != read_.load(std::memory_order_acquire);
}

std::size_t RxRing::PendingSize() const {
    const std::size_t read = read_.load(std::memory_order_acquire);
    const std::size_t write = write_.load(std::memory_order_acquire);
    // After a wrap the write position may lie before the read position: nothing usable then.
    return write > read ? write - read : 0;
}

std::string_view RxRing::Pending() const {
    return {reinterpret_cast<const char*>(bytes_.data()) + read_.load(std::memory_order_acquire),
            PendingSize()};
}

void RxRing::Consume(std::size_t count) {
    const std::size_t pending = PendingSize();
    const std::size_t tail = count < pending ? pending - count : 0;
    const std::size_t tailStart = read_.load(std::memory_order_acquire) + (pending - tail);
    std::memmove(bytes_.data(), bytes_.data() + tailStart, tail);
    // The tail is shorter than the ring, so the terminator always fits; it keeps the
    // pending bytes readable as a NUL-terminated text.
    bytes_[tail] = 0;
    read_.store(0, std::memory_order_release);
    write_.store(tail, std::memory_order_release);
}

void RxRing::Reset() {
    bytes_[0] = 0;
    read_.store(0, std::memory_order_release);
    write_.store(0, std::memory_order_release);
}

}  // namespace zek::link

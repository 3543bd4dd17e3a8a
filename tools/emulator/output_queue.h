#pragma once
// Bytes on their way to the master side of the pseudo-terminal. Each piece goes out whole
// (short writes and EAGAIN only delay the rest of it), after its own pause, and - when the
// line rate is emulated - no faster than a real 19200-baud line would carry it.

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

namespace zek::emu {

class OutputQueue {
public:
    using Clock = std::chrono::steady_clock;

    enum class WriteOutcome {
        kNothingDue,  // empty, or the next piece waits for its time
        kProgress,    // some bytes went out
        kWouldBlock,  // the terminal takes nothing now; wait for POLLOUT
        kHangUp,      // EIO: nobody holds the slave side
        kFailed,      // any other write error
    };

    explicit OutputQueue(bool emulateLineRate) : emulateLineRate_(emulateLineRate) {}

    // `pauseBefore` is counted from the moment the previous piece was completely written.
    void Push(std::string bytes, Clock::duration pauseBefore);
    void Clear();

    bool Empty() const { return pieces_.empty(); }
    std::size_t PendingBytes() const;
    // When the next write may start; only meaningful when not empty.
    Clock::time_point NextDueAt() const;

    WriteOutcome WriteDue(int fd, Clock::time_point now);

private:
    struct Piece {
        std::string bytes;
        std::size_t written = 0;
        Clock::duration pauseBefore{};
    };

    bool emulateLineRate_;
    std::deque<Piece> pieces_;
    Clock::time_point lastPieceDoneAt_{};
    Clock::time_point lineFreeAt_{};
};

}  // namespace zek::emu

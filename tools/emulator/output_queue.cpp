#include "emulator/output_queue.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>

namespace zek::emu {
namespace {

// 19200 baud with 8N1 framing: ten bits on the line per byte, 1920 bytes a second.
constexpr long long kLineBaud = 19200;
constexpr long long kBitsPerByte = 10;
constexpr std::chrono::nanoseconds kByteTime{1'000'000'000LL * kBitsPerByte / kLineBaud};
// At line rate a record trickles out in small writes, as a receiver would see it arrive,
// rather than as one block followed by a long silence.
constexpr std::size_t kLineRateWriteBytes = 16;
// The loop wakes a little after the line is free; a schedule that lags by less than this is
// kept, so those small delays do not add up and slow the average rate.
constexpr std::chrono::milliseconds kLineLagKept{10};

}  // namespace

void OutputQueue::Push(std::string bytes, Clock::duration pauseBefore) {
    if (bytes.empty()) return;
    pieces_.push_back(Piece{std::move(bytes), 0, pauseBefore});
}

void OutputQueue::Clear() { pieces_.clear(); }

std::size_t OutputQueue::PendingBytes() const {
    std::size_t total = 0;
    for (const Piece& piece : pieces_) total += piece.bytes.size() - piece.written;
    return total;
}

OutputQueue::Clock::time_point OutputQueue::NextDueAt() const {
    const Piece& next = pieces_.front();
    const Clock::time_point pieceDue =
        next.written > 0 ? lastPieceDoneAt_ : lastPieceDoneAt_ + next.pauseBefore;
    return std::max(pieceDue, lineFreeAt_);
}

OutputQueue::WriteOutcome OutputQueue::WriteDue(int fd, Clock::time_point now) {
    if (pieces_.empty() || now < NextDueAt()) return WriteOutcome::kNothingDue;
    Piece& piece = pieces_.front();
    std::size_t length = piece.bytes.size() - piece.written;
    if (emulateLineRate_) length = std::min(length, kLineRateWriteBytes);

    const ssize_t written = ::write(fd, piece.bytes.data() + piece.written, length);
    if (written < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return WriteOutcome::kWouldBlock;
        return errno == EIO ? WriteOutcome::kHangUp : WriteOutcome::kFailed;
    }
    const auto count = static_cast<std::size_t>(written);
    piece.written += count;
    if (emulateLineRate_) {
        lineFreeAt_ =
            std::max(lineFreeAt_, now - kLineLagKept) + kByteTime * static_cast<long long>(count);
    }
    if (piece.written == piece.bytes.size()) {
        pieces_.pop_front();
        lastPieceDoneAt_ = now;
    }
    return count > 0 ? WriteOutcome::kProgress : WriteOutcome::kWouldBlock;
}

}  // namespace zek::emu

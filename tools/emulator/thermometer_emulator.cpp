#include "emulator/thermometer_emulator.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

#include "emulator/stop_signals.h"

namespace zek::emu {
namespace {

constexpr char kPrompt = '>';
constexpr char kRequest = 'T';
constexpr std::size_t kReadChunk = 256;
// A few milliseconds between the pieces of a split record: long enough for a reader to
// see them apart, short enough that a record still arrives within one processing tick or two.
constexpr std::chrono::milliseconds kSplitPause{5};
// While nobody reads the port the terminal fills up; beyond this backlog new records are
// not made at all, so memory stays bounded however long that lasts.
constexpr std::size_t kBacklogLimit = 64 * 1024;
// How long the last records may take to reach the reader before the port closes.
constexpr std::chrono::milliseconds kDrainLimit{2000};
constexpr int kDrainCheckMs = 10;
constexpr int kDrainQuietChecks = 2;
// Garbage holds no ':', no '=' and no upper-case letter, so it never forms a record label
// (nor "TIME"), and no 'C', so it never ends a record.
constexpr std::string_view kGarbageAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789 .-+#";
constexpr std::size_t kMaxGarbageBytes = 24;

void Report(const std::string& message) {
    std::fprintf(stderr, "zek6418-emu: %s\n", message.c_str());
}

std::optional<std::chrono::steady_clock::time_point> Earliest(
    std::optional<std::chrono::steady_clock::time_point> a,
    std::chrono::steady_clock::time_point b) {
    return a ? std::min(*a, b) : b;
}

}  // namespace

ThermometerEmulator::ThermometerEmulator(EmulatorOptions options)
    : options_(std::move(options)),
      link_(options_.linkPath),
      output_(options_.fullRate),
      garbageSource_(options_.seed),
      vanishAt_(options_.vanishAfter) {}

int ThermometerEmulator::Run() {
    if (!InstallStopSignals()) {
        Report("cannot install the signal handlers");
        return kExitFailure;
    }
    start_ = Clock::now();
    if (!PlugIn(start_)) return kExitFailure;

    while (!StopRequested()) {
        const Clock::time_point now = Clock::now();
        if (output_.Empty() && CountReached()) {
            WaitUntilReaderHasAll();
            return kExitSuccess;
        }
        if (output_.Empty() && terminal_.IsOpen() && VanishDue()) {
            WaitUntilReaderHasAll();
            Unplug();
            continue;
        }
        if (!terminal_.IsOpen() && returnAt_ && now >= *returnAt_) {
            if (!PlugIn(now)) return kExitFailure;
            continue;
        }
        StreamIfDue(now);
        if (!WaitAndServe(now)) return kExitFailure;
    }
    return kExitSuccess;
}

bool ThermometerEmulator::PlugIn(Clock::time_point now) {
    std::string error;
    if (!terminal_.Open(error) || !link_.PointTo(terminal_.SlavePath(), error)) {
        Report(error);
        return false;
    }
    // The link is in place before the path is announced, so a reader may use either at once.
    std::printf("%s\n", terminal_.SlavePath().c_str());
    std::fflush(stdout);
    returnAt_.reset();
    lastByteWasPrompt_ = false;
    slaveHoldRenewed_ = false;
    const bool streamsByInterval =
        !options_.silent && !options_.fullRate && options_.interval.count() > 0;
    nextTickAt_ = streamsByInterval ? std::optional(now + options_.interval) : std::nullopt;
    return true;
}

void ThermometerEmulator::Unplug() {
    terminal_.Close();
    link_.Remove();
    output_.Clear();
    vanishAt_.reset();
    nextTickAt_.reset();
    if (options_.returnAfter) returnAt_ = Clock::now() + *options_.returnAfter;
}

bool ThermometerEmulator::CountReached() const {
    return options_.count && recordsSent_ >= *options_.count;
}

bool ThermometerEmulator::VanishDue() const { return vanishAt_ && recordsSent_ >= *vanishAt_; }

std::uint64_t ThermometerEmulator::RecordsAllowed() const {
    if (options_.silent || !terminal_.IsOpen() || output_.PendingBytes() >= kBacklogLimit) return 0;
    std::uint64_t limit = options_.count.value_or(std::numeric_limits<std::uint64_t>::max());
    if (vanishAt_) limit = std::min(limit, *vanishAt_);
    return limit > recordsSent_ ? limit - recordsSent_ : 0;
}

void ThermometerEmulator::StreamIfDue(Clock::time_point now) {
    if (options_.fullRate) {
        // The line is the only pace: the next record follows as soon as the last one is out.
        if (output_.Empty() && RecordsAllowed() > 0) SendRecords(now);
        return;
    }
    if (!nextTickAt_ || now < *nextTickAt_) return;
    SendRecords(now);
    // Ticks keep their rhythm; ticks missed while the process was held up are not made up.
    *nextTickAt_ += options_.interval;
    if (*nextTickAt_ <= now) nextTickAt_ = now + options_.interval;
}

void ThermometerEmulator::SendRecords(Clock::time_point now) {
    const std::uint64_t records = std::min<std::uint64_t>(options_.burst, RecordsAllowed());
    const auto sinceStart = std::chrono::floor<std::chrono::seconds>(now - start_);
    std::string bytes;
    for (std::uint64_t i = 0; i < records; ++i) {
        ++recordsSent_;
        SensorReadings readings = ReadingsAt(options_.profiles, recordsSent_, options_.seed);
        for (std::size_t sensor = 0; sensor < readings.size(); ++sensor) {
            if (options_.withoutNumber.test(sensor)) readings[sensor].reset();
        }
        bytes += FormatRecord(RecordContent{recordsSent_, sinceStart, readings});
        // Garbage lies between records, so none follows the very last one.
        if (options_.garbage && !CountReached()) bytes += Garbage();
    }
    Queue(std::move(bytes));
}

void ThermometerEmulator::Queue(std::string bytes) {
    if (options_.splitBytes == 0) {
        output_.Push(std::move(bytes), Clock::duration::zero());
        return;
    }
    for (std::size_t offset = 0; offset < bytes.size(); offset += options_.splitBytes) {
        const Clock::duration pause =
            offset == 0 ? Clock::duration::zero() : Clock::duration(kSplitPause);
        output_.Push(bytes.substr(offset, options_.splitBytes), pause);
    }
}

std::string ThermometerEmulator::Garbage() {
    const std::size_t length = 1 + static_cast<std::size_t>(garbageSource_() % kMaxGarbageBytes);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        bytes +=
            kGarbageAlphabet[static_cast<std::size_t>(garbageSource_() % kGarbageAlphabet.size())];
    }
    return bytes;
}

bool ThermometerEmulator::WaitAndServe(Clock::time_point now) {
    pollfd fds[2] = {{StopSignalFd(), POLLIN, 0}, {-1, 0, 0}};
    std::optional<Clock::time_point> wakeAt = returnAt_;
    if (terminal_.IsOpen()) {
        fds[1].fd = terminal_.MasterFd();
        fds[1].events = POLLIN;
        if (!output_.Empty()) {
            const Clock::time_point due = output_.NextDueAt();
            if (due <= now) {
                fds[1].events |= POLLOUT;
            } else {
                wakeAt = Earliest(wakeAt, due);
            }
        }
        if (nextTickAt_) wakeAt = Earliest(wakeAt, *nextTickAt_);
    }
    int timeoutMs = -1;
    if (wakeAt) {
        // Rounded up: waking a little late is harmless, waking early would only spin.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - now).count();
        timeoutMs =
            static_cast<int>(std::clamp<decltype(wait)>(wait, 0, std::numeric_limits<int>::max()));
    }
    if (::poll(fds, 2, timeoutMs) < 0) return errno == EINTR;

    const Clock::time_point woke = Clock::now();
    const short events = fds[1].revents;
    if ((events & (POLLIN | POLLHUP | POLLERR)) != 0 && !ReadRequests(woke)) return false;
    if ((events & POLLOUT) != 0 && !WritePending(woke)) return false;
    return true;
}

bool ThermometerEmulator::ReadRequests(Clock::time_point now) {
    char buffer[kReadChunk];
    const ssize_t received = ::read(terminal_.MasterFd(), buffer, sizeof buffer);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (received <= 0) return OnHangUp();

    slaveHoldRenewed_ = false;
    // ">T" asks for a record. The NUL that follows a measurement request is no request of
    // its own, so probe and request are both answered exactly once.
    for (ssize_t i = 0; i < received; ++i) {
        if (lastByteWasPrompt_ && buffer[i] == kRequest) SendRecords(now);
        lastByteWasPrompt_ = buffer[i] == kPrompt;
    }
    return true;
}

bool ThermometerEmulator::WritePending(Clock::time_point now) {
    switch (output_.WriteDue(terminal_.MasterFd(), now)) {
        case OutputQueue::WriteOutcome::kProgress:
            slaveHoldRenewed_ = false;
            return true;
        case OutputQueue::WriteOutcome::kHangUp:
            return OnHangUp();
        case OutputQueue::WriteOutcome::kFailed:
            Report("cannot write to " + terminal_.SlavePath());
            return false;
        case OutputQueue::WriteOutcome::kNothingDue:
        case OutputQueue::WriteOutcome::kWouldBlock:
            return true;
    }
    return true;
}

// We hold the slave ourselves, so the master should never hang up. Should it happen anyway,
// the hold is renewed once; a second hang-up with no byte moved in between ends the run
// instead of polling a dead port in a loop.
bool ThermometerEmulator::OnHangUp() {
    if (slaveHoldRenewed_ || !terminal_.RenewSlaveHold()) {
        Report("the port " + terminal_.SlavePath() + " hung up");
        return false;
    }
    slaveHoldRenewed_ = true;
    return true;
}

// Closing the master discards whatever the reader has not read yet, so before the device
// goes away it waits (a bounded time) for the reader to take the last records.
void ThermometerEmulator::WaitUntilReaderHasAll() {
    const Clock::time_point deadline = Clock::now() + kDrainLimit;
    int quietChecks = 0;
    while (!StopRequested() && Clock::now() < deadline) {
        quietChecks = terminal_.UnreadBySlave() == 0 ? quietChecks + 1 : 0;
        if (quietChecks >= kDrainQuietChecks) return;
        pollfd stop{StopSignalFd(), POLLIN, 0};
        ::poll(&stop, 1, kDrainCheckMs);
    }
}

}  // namespace zek::emu

#include "link/receive_worker.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "link_test_support.h"
#include "support/pty_number_hold.h"
#include "support/pty_pair.h"
#include "support/scratch_folder.h"

namespace zek::link {
namespace {

using test::ParkedPending;
using test::PtyPair;
using test::QueuedInput;
using test::ScopedPorts;
using test::WaitUntil;
using test::WorkerThread;

const std::string kTrigger(">T\0", 3);

// Bytes whose order can be checked anywhere in the stream: each is the one before plus 1,
// modulo a prime so the cycle never lines up with the ring or a chunk.
constexpr int kPatternCycle = 251;

std::string Pattern(std::size_t length, int first = 0) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>((first + static_cast<int>(i)) % kPatternCycle);
    }
    return bytes;
}

bool FollowsPattern(std::string_view bytes) {
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const int previous = static_cast<std::uint8_t>(bytes[i - 1]);
        if (static_cast<std::uint8_t>(bytes[i]) != (previous + 1) % kPatternCycle) return false;
    }
    return true;
}

// The thermometer on COM1, a link set up for it; the test thread plays the worker by
// calling its passes itself unless a test starts a WorkerThread.
class LinkedWorker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.ok());
        shared.comPortNumber = 1;
        shared.PrepareLink();
    }
    void TearDown() override { serial::CComm().ClosePort(); }

    // One pass that opens the port; the link is then up.
    void OpenByFirstPass(ReceiveWorker& worker) {
        worker.PollPort();
        ASSERT_EQ(worker.portOpen(), 1);
        ASSERT_EQ(shared.linkActive.load(), 1);
    }

    PtyPair device;
    ScopedPorts ports{device.slavePath()};
    LinkShared shared;
};

TEST_F(LinkedWorker, PassMovesAtMost255Bytes) {
    ReceiveWorker worker(shared);
    OpenByFirstPass(worker);
    const std::string sent = Pattern(300);
    ASSERT_TRUE(device.Send(sent));
    ASSERT_TRUE(WaitUntil([] { return QueuedInput() >= 300; }));

    worker.PollPort();
    EXPECT_EQ(shared.ring.Pending().size(), kMaxBytesPerPass);
    worker.PollPort();
    EXPECT_EQ(shared.ring.Pending(), sent);
}

// While the ring is full the worker keeps taking bytes from the driver into its backlog; once
// that is full too, the rest stays in the driver. Every byte comes in, in order, as parses
// make room.
TEST_F(LinkedWorker, FullRingAndBacklogLeaveTheRestInTheDriverUntilAParse) {
    constexpr std::size_t kBeyondTheBacklog = 500;
    ReceiveWorker worker(shared);
    OpenByFirstPass(worker);
    const std::string sent = Pattern(kRingCapacity + kBacklogSize + kBeyondTheBacklog);
    ASSERT_TRUE(device.Send(sent));

    ASSERT_TRUE(WaitUntil([&worker] {
        worker.PollPort();
        return worker.backlogged() == kBacklogSize &&
               QueuedInput() == static_cast<int>(kBeyondTheBacklog);
    })) << "the worker should take all but what fits neither ring nor backlog";
    worker.PollPort();  // a pass with both full
    EXPECT_EQ(QueuedInput(), static_cast<int>(kBeyondTheBacklog));
    EXPECT_EQ(shared.ring.Pending(), sent.substr(0, kRingCapacity)) << "a byte was overwritten";
    EXPECT_EQ(worker.portOpen(), 1);

    std::string received;
    ASSERT_TRUE(WaitUntil([&] {
        received += shared.ring.Pending();
        shared.ring.Consume(kRingCapacity);
        worker.PollPort();
        return received.size() >= sent.size();
    }));
    EXPECT_EQ(received, sent);
}

// A full ring without a record's end: the parse drops it, which wakes the worker, and the
// bytes the driver held come in after it; the link goes on.
TEST_F(LinkedWorker, ParseOfAFullRingWithoutARecordLetsTheWorkerReadOn) {
    WorkerThread thread(shared);
    ASSERT_TRUE(WaitUntil([this] { return shared.portOpen.load() == 1; }));
    const std::string noise(kRingCapacity, '~');
    ASSERT_TRUE(device.Send(noise + "AFTER"));
    ASSERT_TRUE(WaitUntil([this] { return shared.ring.Full(); }));

    const auto parseNothing = [](std::string_view) { return std::size_t{0}; };
    shared.TakePending(parseNothing);

    EXPECT_TRUE(WaitUntil([this] { return ParkedPending(shared) == "AFTER"; }));
    ASSERT_TRUE(shared.QueueTrigger());
    EXPECT_EQ(device.Receive(kTrigger.size(), 5000), kTrigger);
}

TEST_F(LinkedWorker, TriggerQueuedTwiceIsSentOnce) {
    ReceiveWorker worker(shared);
    OpenByFirstPass(worker);
    EXPECT_TRUE(shared.QueueTrigger());
    EXPECT_FALSE(shared.QueueTrigger());

    worker.PollPort();
    worker.PollPort();

    EXPECT_EQ(device.Receive(kTrigger.size() + 1, 300), kTrigger);
}

TEST_F(LinkedWorker, StopStillDeliversWaitingBytesAndTrigger) {
    ReceiveWorker worker(shared);
    OpenByFirstPass(worker);
    ASSERT_TRUE(device.Send("0123456789"));
    ASSERT_TRUE(WaitUntil([] { return QueuedInput() == 10; }));
    ASSERT_TRUE(shared.QueueTrigger());
    shared.RequestStop();

    worker.PollPort();

    EXPECT_EQ(shared.ring.Pending(), "0123456789");
    EXPECT_FALSE(shared.tx.HasPending()) << "the trigger was not sent before the close";
    // Closing discards output the driver still holds, so the trigger may or may not have
    // reached the device; if anything did, it is the whole trigger.
    const std::string received = device.Receive(kTrigger.size(), 200);
    EXPECT_TRUE(received.empty() || received == kTrigger);
    EXPECT_FALSE(serial::comHandle().IsOpen());
    EXPECT_EQ(worker.portOpen(), 0);
    EXPECT_EQ(worker.stopRequested(), 1);
    EXPECT_EQ(shared.linkActive.load(), 0);
    worker.Run([] { return false; });  // ends at its first check
}

TEST_F(LinkedWorker, WorkerCreatedBeforeAStopNeverOpens) {
    ReceiveWorker worker(shared);
    shared.RequestStop();
    worker.Run([] { return false; });
    EXPECT_EQ(worker.stopRequested(), 1);
    EXPECT_FALSE(serial::comHandle().IsOpen());
    EXPECT_EQ(shared.linkActive.load(), 0);
}

TEST_F(LinkedWorker, TestDestroyEndsTheLoopWithThePortClosed) {
    ReceiveWorker worker(shared);
    int passes = 0;
    worker.Run([&passes] { return ++passes > 3; });
    EXPECT_EQ(worker.portOpen(), 0);
    EXPECT_FALSE(serial::comHandle().IsOpen());
}

TEST_F(LinkedWorker, StopWhileLinkedClosesThePortAndEnds) {
    WorkerThread thread(shared);
    ASSERT_TRUE(device.Send("hello"));
    ASSERT_TRUE(WaitUntil([this] { return ParkedPending(shared) == "hello"; }));

    shared.RequestStop();

    ASSERT_TRUE(thread.WaitEnded());
    EXPECT_EQ(thread.worker().stopRequested(), 1);
    EXPECT_FALSE(serial::comHandle().IsOpen());
    EXPECT_EQ(shared.linkActive.load(), 0);
    pollfd master{device.masterFd(), 0, 0};
    EXPECT_EQ(::poll(&master, 1, 1000), 1);
    EXPECT_TRUE(master.revents & POLLHUP) << "the device should see the port closed";
}

// The GUI thread's stop waits for the worker itself, not for a fixed time: once StopAndWait
// returns true the port is already free for the next user.
TEST_F(LinkedWorker, StopAndWaitReturnsOnceThePortIsReleased) {
    WorkerThread thread(shared);
    ASSERT_TRUE(WaitUntil([this] { return shared.linkActive.load() == 1; }));

    ASSERT_TRUE(shared.StopAndWait(test::kDeadline));

    EXPECT_FALSE(serial::comHandle().IsOpen());
    EXPECT_FALSE(shared.gate.AnyWorkerRunning());
    EXPECT_TRUE(thread.WaitEnded());
}

TEST_F(LinkedWorker, TriggerReachesTheDeviceWhileLinked) {
    WorkerThread thread(shared);
    ASSERT_TRUE(WaitUntil([this] { return shared.linkActive.load() == 1; }));
    ASSERT_TRUE(shared.QueueTrigger());
    EXPECT_EQ(device.Receive(kTrigger.size(), 5000), kTrigger);
}

// Plays a thermometer that streams the pattern without pause and takes in what it is sent.
class StreamingDevice {
public:
    explicit StreamingDevice(PtyPair& device) : device_(device) {
        thread_ = std::thread([this] { Stream(); });
    }
    ~StreamingDevice() { Stop(); }
    StreamingDevice(const StreamingDevice&) = delete;
    StreamingDevice& operator=(const StreamingDevice&) = delete;

    // What the device received; only once stopped.
    const std::string& Stop() {
        streaming_ = false;
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    void Stream() {
        int next = 0;
        while (streaming_.load()) {
            // Written only while the line takes more: a program that holds the stream back
            // (its ring full) must not keep the device from stopping.
            pollfd out{device_.masterFd(), POLLOUT, 0};
            if (::poll(&out, 1, 1) != 1) continue;
            if (!device_.Send(Pattern(kChunk, next))) return;
            next = (next + static_cast<int>(kChunk)) % kPatternCycle;
            // The device's own pace, and the port never backs up with unread triggers.
            pollfd in{device_.masterFd(), POLLIN, 0};
            if (::poll(&in, 1, 1) == 1 && (in.revents & POLLIN)) {
                char reply[64];
                const ssize_t got = ::read(device_.masterFd(), reply, sizeof reply);
                if (got > 0) received_.append(reply, static_cast<std::size_t>(got));
            }
        }
    }

    static constexpr std::size_t kChunk = 64;
    PtyPair& device_;
    std::atomic<bool> streaming_{true};
    std::string received_;
    std::thread thread_;
};

// The GUI side parks, reads and empties the ring over and over while the device streams and
// triggers are queued: every parked view must be an unbroken piece of the stream, and it must
// not change while the worker is parked.
TEST_F(LinkedWorker, ParkedViewsAreNeverHalfWritten) {
    WorkerThread thread(shared);
    StreamingDevice streamer(device);
    std::size_t bytesSeen = 0;
    for (int round = 0; round < 300; ++round) {
        ASSERT_TRUE(WaitUntil([this] { return shared.ring.HasPending(); }));
        ParkedScope parked(shared.gate);
        const std::string view(shared.ring.Pending());
        ASSERT_TRUE(FollowsPattern(view)) << "round " << round;
        ASSERT_EQ(shared.ring.Pending(), view) << "the ring moved while parked";
        bytesSeen += view.size();
        if (round % 3 == 0) {
            shared.ring.Reset();
        } else {
            shared.ring.Consume(view.size() / 2);
        }
        shared.QueueTrigger();
    }
    EXPECT_GT(bytesSeen, 0u);
    const std::string& received = streamer.Stop();
    EXPECT_FALSE(received.empty());
    for (std::size_t at = 0; at < received.size(); at += kTrigger.size()) {
        ASSERT_EQ(received.substr(at, kTrigger.size()), kTrigger) << "at byte " << at;
    }
}

// The worker's port never opens (no such device): it keeps trying, with linkActive 1, and
// still ends on a stop.
TEST(WorkerWithoutPort, StopIsHonouredWhileOpening) {
    ScopedPorts ports("/nonexistent/zek6418-com1");
    LinkShared shared;
    shared.comPortNumber = 1;
    shared.PrepareLink();
    WorkerThread thread(shared);
    ASSERT_TRUE(WaitUntil([&shared] { return shared.linkActive.load() == 1; }));

    shared.RequestStop();

    ASSERT_TRUE(thread.WaitEnded());
    EXPECT_EQ(thread.worker().stopRequested(), 1);
    EXPECT_EQ(thread.worker().portOpen(), 0);
    EXPECT_EQ(shared.linkActive.load(), 0);
}

// A device that vanishes mid-stream: the worker keeps what it received, and once a device
// appears again under the same COM path the link resumes by itself.
TEST(WorkerLosingItsDevice, ResumesWhenTheDeviceReturns) {
    constexpr int kAnnounceEvery = 50;  // checks, about 50 ms: the unread bytes stay few
    // The COM path lives in a folder of its own, removed however the test ends.
    const test::ScratchFolder temp;
    ASSERT_FALSE(temp.path().empty());
    const auto& folder = temp.path();
    const auto comPath = folder / "com1";
    auto pointComAt = [&](const std::string& target) {
        const auto fresh = folder / "com1.new";
        std::filesystem::remove(fresh);
        std::filesystem::create_symlink(target, fresh);
        std::filesystem::rename(fresh, comPath);  // atomic: the worker never sees no link
    };

    auto first = std::make_unique<PtyPair>();
    ASSERT_TRUE(first->ok());
    // The worker reopens the vanished device's path until the second one is in place.
    ASSERT_TRUE(test::HoldPtyNumber(first->slavePath()));
    pointComAt(first->slavePath());
    ScopedPorts ports(comPath.string());
    LinkShared shared;
    shared.comPortNumber = 1;
    shared.PrepareLink();
    {
        WorkerThread thread(shared);
        ASSERT_TRUE(first->Send("BEFORE"));
        ASSERT_TRUE(WaitUntil([&shared] { return ParkedPending(shared) == "BEFORE"; }));
        EXPECT_EQ(shared.portOpen.load(), 1);

        first.reset();  // the device vanishes
        // The loss is told, so that a program watching the link can say so.
        ASSERT_TRUE(WaitUntil([&shared] { return shared.portOpen.load() == 0; }));
        EXPECT_EQ(shared.linkActive.load(), 1);
        PtyPair second;
        ASSERT_TRUE(second.ok());
        pointComAt(second.slavePath());

        // The device announces itself now and then until the worker has the new port open.
        int checks = 0;
        ASSERT_TRUE(WaitUntil([&] {
            if (checks++ % kAnnounceEvery == 0) second.Send("AFTER");
            return ParkedPending(shared).find("AFTER") != std::string::npos;
        }));
        EXPECT_EQ(ParkedPending(shared).rfind("BEFORE", 0), 0u) << "received bytes were lost";
        EXPECT_EQ(shared.linkActive.load(), 1);
        EXPECT_EQ(shared.portOpen.load(), 1);
        ASSERT_TRUE(shared.QueueTrigger());
        EXPECT_EQ(second.Receive(kTrigger.size(), 5000), kTrigger);

        shared.RequestStop();
        EXPECT_TRUE(thread.WaitEnded());
    }
}

}  // namespace
}  // namespace zek::link

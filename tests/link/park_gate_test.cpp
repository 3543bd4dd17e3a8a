#include "link/park_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "link_test_support.h"

namespace zek::link {
namespace {

using test::kDeadline;
using test::WaitUntil;
using namespace std::chrono_literals;

// Parks on another thread, so a Park that never returns fails the test instead of hanging it.
bool ParkReturns(ParkGate& gate, std::chrono::milliseconds limit = kDeadline) {
    auto parked = std::async(std::launch::async, [&gate] { gate.Park(); });
    return parked.wait_for(limit) == std::future_status::ready;
}

// A worker of the gate that counts its passes in plain memory: the GUI side may read the
// counters only while parked, which ThreadSanitizer checks.
class CountingWorker {
public:
    explicit CountingWorker(ParkGate& gate, int waitMs) : gate_(gate) {
        thread_ = std::thread([this, waitMs] {
            gate_.WorkerStarted();
            for (;;) {
                gate_.Checkpoint();
                if (stop_.load()) break;
                ++passesBegun;
                hasBegunAPass.store(true);
                gate_.WaitForWake(waitMs);
                ++passesDone;
            }
            gate_.WorkerEnded();
        });
    }
    ~CountingWorker() {
        stop_.store(true);
        gate_.Wake();
        thread_.join();
    }

    long passesBegun = 0;
    long passesDone = 0;
    std::atomic<bool> hasBegunAPass{false};

private:
    ParkGate& gate_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(ParkGate, ParkWithoutWorkerReturnsAtOnce) {
    ParkGate gate;
    EXPECT_TRUE(ParkReturns(gate));
    gate.Release();
}

TEST(ParkGate, WorkerThatEndedIsNotWaitedFor) {
    ParkGate gate;
    std::thread([&gate] {
        gate.WorkerStarted();
        gate.WorkerEnded();
    }).join();
    EXPECT_TRUE(ParkReturns(gate));
    gate.Release();
}

TEST(ParkGate, WaitUntilNoWorkerKeepsItsBound) {
    ParkGate gate;
    EXPECT_TRUE(gate.WaitUntilNoWorker(0ms)) << "nothing runs: no wait";
    {
        // A worker that ignores every wake is waited for no longer than the bound.
        CountingWorker worker(gate, 600'000);
        ASSERT_TRUE(WaitUntil([&worker] { return worker.hasBegunAPass.load(); }));
        EXPECT_FALSE(gate.WaitUntilNoWorker(20ms));
    }
    EXPECT_TRUE(gate.WaitUntilNoWorker(0ms)) << "the worker has ended";
}

TEST(ParkGate, ParkCutsTheWorkersWaitShort) {
    ParkGate gate;
    // The worker's wait lasts far longer than the deadline: only the wake ends it in time.
    CountingWorker worker(gate, 600'000);
    ASSERT_TRUE(WaitUntil([&worker] { return worker.hasBegunAPass.load(); }));
    ASSERT_TRUE(ParkReturns(gate));
    gate.Release();
}

TEST(ParkGate, ParkedWorkerStandsBetweenPasses) {
    ParkGate gate;
    CountingWorker worker(gate, 1);
    long lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        ParkedScope parked(gate);
        EXPECT_EQ(worker.passesBegun, worker.passesDone) << "parked inside a pass";
        EXPECT_GE(worker.passesDone, lastSeen);
        lastSeen = worker.passesDone;
    }
    // The worker goes on between parks.
    EXPECT_TRUE(WaitUntil([&] {
        ParkedScope parked(gate);
        return worker.passesDone > lastSeen;
    }));
}

TEST(ParkGate, NestedParkHoldsTheWorkerUntilTheOuterRelease) {
    ParkGate gate;
    CountingWorker worker(gate, 1);
    for (int round = 0; round < 20; ++round) {
        ParkedScope outer(gate);
        const long passes = worker.passesDone;
        { ParkedScope inner(gate); }
        // A worker let go too early would begin a pass within this short look.
        EXPECT_FALSE(WaitUntil([&] { return worker.passesBegun != passes; }, 5ms))
            << "the inner release let the worker go";
    }
}

TEST(ParkGate, ParkWaitsForThePassInProgress) {
    ParkGate gate;
    std::promise<void> passBegun;
    std::promise<void> finishPass;
    bool passFinished = false;
    std::thread worker([&] {
        gate.WorkerStarted();
        gate.Checkpoint();
        passBegun.set_value();
        finishPass.get_future().wait();
        passFinished = true;
        gate.Checkpoint();
        gate.WorkerEnded();
    });
    passBegun.get_future().wait();

    auto parked = std::async(std::launch::async, [&] {
        gate.Park();
        return passFinished;
    });
    finishPass.set_value();
    ASSERT_EQ(parked.wait_for(kDeadline), std::future_status::ready);
    EXPECT_TRUE(parked.get()) << "Park returned while the worker was inside its pass";
    gate.Release();
    worker.join();
}

TEST(ParkGate, WorkerStartingDuringAParkHoldsAtItsFirstCheckpoint) {
    ParkGate gate;
    gate.Park();
    bool passRan = false;
    std::thread worker([&] {
        gate.WorkerStarted();
        gate.Checkpoint();
        passRan = true;
        gate.WorkerEnded();
    });
    // Parked with the worker registered: reading its memory must be safe.
    EXPECT_FALSE(passRan);
    gate.Release();
    worker.join();
    EXPECT_TRUE(passRan);
}

}  // namespace
}  // namespace zek::link

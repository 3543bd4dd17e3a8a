/*
 * Checks the rules LinkShared keeps between a link worker and the code that starts, stops and
 * feeds it. A stop makes the worker's generation stale, received bytes wait in the ring until a
 * parser reports how many it has used, and triggers and stops wake the worker through the gate's
 * descriptor.
 */
#include "link/link_shared.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <string>

namespace zek::link {
namespace {

// The zero timeout makes poll return at once, and nothing is read, so a pending wake stays pending
// until DrainWake.
bool WakePending(const ParkGate& gate) {
    pollfd wake{gate.WakeFd(), POLLIN, 0};
    return ::poll(&wake, 1, 0) == 1;
}

// The generation is taken before the stop, as a worker would hold it. Afterwards that value is
// refused, while one read anew is accepted.
TEST(LinkShared, ActivationAfterAStopIsRefused) {
    LinkShared shared;
    const auto workersGeneration = shared.Generation();
    ASSERT_TRUE(shared.MarkLinkActive(workersGeneration));

    shared.RequestStop();

    EXPECT_EQ(shared.linkActive.load(), 0);
    EXPECT_FALSE(shared.IsCurrent(workersGeneration));
    EXPECT_FALSE(shared.MarkLinkActive(workersGeneration)) << "a stop was undone";
    EXPECT_EQ(shared.linkActive.load(), 0);
    EXPECT_TRUE(shared.MarkLinkActive(shared.Generation())) << "the next worker may link";
}

// The parser gets every pending byte; what it is not done with (a record still arriving)
// stays for the next tick, and with nothing pending it is not asked at all.
TEST(LinkShared, TakePendingKeepsWhatTheParserLeaves) {
    LinkShared shared;
    int calls = 0;
    // Builds a parser that claims to have used `done` bytes and counts its calls, so a skipped
    // call can be noticed.
    const auto parser = [&calls](std::size_t done) {
        return [&calls, done](std::string_view pending) {
            ++calls;
            EXPECT_EQ(pending, "N:1;T8=+1'C;N:2");
            return done;
        };
    };
    const std::string_view received = "N:1;T8=+1'C;N:2";
    shared.ring.Store(reinterpret_cast<const std::uint8_t*>(received.data()), received.size());

    // "N:1;" is 4 bytes and "T8=+1'C;" is 8, so 12 uses up both fields and leaves the 3 bytes of
    // "N:2".
    shared.TakePending(parser(12));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shared.ring.Pending(), "N:2");

    shared.ring.Consume(3);
    shared.TakePending(parser(0));
    EXPECT_EQ(calls, 1) << "asked with nothing pending";
}

// A full ring the parser takes nothing from holds no record and never will: it goes whole,
// so the worker reads on. Any other ring keeps what the parser leaves.
TEST(LinkShared, TakePendingDropsOnlyAFullRingWithoutARecord) {
    struct Case {
        const char* name;
        std::size_t stored;
        std::size_t parsed;
        std::size_t left;
    };
    // What is left is stored minus parsed, except in the first row, where a full ring with 0
    // parsed ends empty. The last row is one byte short of full, which is enough to keep
    // everything.
    const Case cases[] = {
        {"full, nothing parsed: dropped", kRingCapacity, 0, 0},
        {"full, a record parsed: the rest stays", kRingCapacity, 100, kRingCapacity - 100},
        {"not full, nothing parsed: kept for its remainder", kRingCapacity - 1, 0,
         kRingCapacity - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkShared shared;
        const std::string received(c.stored, '.');
        ASSERT_EQ(shared.ring.Store(reinterpret_cast<const std::uint8_t*>(received.data()),
                                    received.size()),
                  c.stored);
        shared.TakePending([&c](std::string_view) { return c.parsed; });
        EXPECT_EQ(shared.ring.Pending().size(), c.left);
    }
}

TEST(LinkShared, StopAndQueuedTriggerWakeTheWorker) {
    LinkShared shared;
    ASSERT_GE(shared.gate.WakeFd(), 0);
    ASSERT_FALSE(WakePending(shared.gate));

    ASSERT_TRUE(shared.QueueTrigger());
    EXPECT_TRUE(WakePending(shared.gate));
    // Clears the wake but not the queued trigger, so the next QueueTrigger is refused, and any
    // wake seen after it would be a new one.
    shared.gate.DrainWake();

    EXPECT_FALSE(shared.QueueTrigger());
    EXPECT_FALSE(WakePending(shared.gate)) << "a dropped trigger has nothing to send";

    shared.RequestStop();
    EXPECT_TRUE(WakePending(shared.gate));
}

TEST(LinkShared, PrepareLinkSetsTheThermometerRateAndEmptiesTheBuffers) {
    LinkShared shared;
    const std::uint8_t stale[] = {'x', 'y'};
    shared.ring.Store(stale, sizeof stale);
    // Puts something in tx, as the stale bytes do in the ring, so that the checks below can tell
    // emptied buffers from unused ones.
    shared.QueueTrigger();

    shared.PrepareLink();

    EXPECT_EQ(baudRates[static_cast<std::size_t>(shared.baudIndex.load())], 19200u);
    EXPECT_FALSE(shared.ring.HasPending());
    EXPECT_FALSE(shared.tx.HasPending());
}

}  // namespace
}  // namespace zek::link

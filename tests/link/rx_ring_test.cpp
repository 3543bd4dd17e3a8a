/*
 * Checks the receive ring's accounting on small texts: Store adds at the end and returns how many
 * bytes it took, Consume drops bytes from the front, Reset drops them all, and Pending shows what
 * is left. Each case starts with a ring of its own.
 */
#include "link/rx_ring.h"

#include <gtest/gtest.h>

#include <string>

namespace zek::link {
namespace {

std::size_t Store(RxRing& ring, const std::string& text) {
    return ring.Store(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The ring takes what fits and never a byte more: a byte not yet parsed is never overwritten.
TEST(RxRing, StoreTakesOnlyWhatFitsAndOverwritesNothing) {
    RxRing ring;
    // Two bytes short of full, so the three-byte store below has to be cut.
    const std::string first(kRingCapacity - 2, 'a');
    ASSERT_EQ(Store(ring, first), first.size());
    EXPECT_EQ(ring.FreeSpace(), 2u);
    EXPECT_FALSE(ring.Full());

    EXPECT_EQ(Store(ring, "xyz"), 2u) << "only the room left is taken";
    EXPECT_TRUE(ring.Full());
    EXPECT_EQ(Store(ring, "more"), 0u);
    EXPECT_EQ(ring.Pending(), first + "xy");

    // Drops three of the leading 'a's, leaving kRingCapacity - 5 of them before "xy"; "zzz" then
    // fills the ring exactly.
    ring.Consume(3);
    EXPECT_EQ(ring.FreeSpace(), 3u) << "a parse makes room";
    EXPECT_EQ(Store(ring, "zzz"), 3u);
    EXPECT_EQ(ring.Pending(), std::string(kRingCapacity - 5, 'a') + "xyzzz");
}

TEST(RxRing, ConsumeKeepsTheTailAtTheStart) {
    struct Case {
        const char* stored;
        std::size_t consumed;
        const char* left;
    };
    const Case cases[] = {
        {"REC1;REC2;PART", 10, "PART"},
        {"REC1;", 5, ""},
        {"REC1;", 0, "REC1;"},
        {"ab", 7, ""},  // more than pending: nothing left, never a negative count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        RxRing ring;
        Store(ring, c.stored);
        ring.Consume(c.consumed);
        EXPECT_EQ(ring.Pending(), c.left);
        EXPECT_EQ(ring.HasPending(), *c.left != '\0');
        // One byte more than the tail is compared: after "PART" the fifth byte must be NUL, so
        // text reading stops there and not in consumed bytes.
        EXPECT_EQ(ring.Contents().substr(0, std::string(c.left).size() + 1),
                  std::string(c.left) + '\0');
    }
}

TEST(RxRing, BytesStoredAfterAConsumeJoinTheTail) {
    RxRing ring;
    Store(ring, "N:1 T1=20C;N:2 T1");
    // 11 is the length of "N:1 T1=20C;", so the cut second record stays and its rest completes it.
    ring.Consume(11);
    Store(ring, "=21C;");
    EXPECT_EQ(ring.Pending(), "N:2 T1=21C;");
}

TEST(RxRing, ResetEmptiesTheRing) {
    RxRing ring;
    Store(ring, "abc");
    ring.Reset();
    EXPECT_FALSE(ring.HasPending());
    EXPECT_EQ(ring.Pending(), "");
    EXPECT_EQ(ring.Contents()[0], '\0');
    Store(ring, "d");
    EXPECT_EQ(ring.Pending(), "d");
}

}  // namespace
}  // namespace zek::link

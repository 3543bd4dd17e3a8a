#include "link/rx_ring.h"

#include <gtest/gtest.h>

#include <string>

namespace zek::link {
namespace {

void Store(RxRing& ring, const std::string& text) {
    ring.Store(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(RxRing, StoreWrapsRightAfterTheLastByte) {
    RxRing ring;
    Store(ring, std::string(kRingSize - 1, '.'));
    ASSERT_EQ(ring.Pending().size(), kRingSize - 1);

    Store(ring, "xyz");

    const auto contents = ring.Contents();
    EXPECT_EQ(contents[kRingSize - 1], 'x');
    EXPECT_EQ(contents.substr(0, 2), "yz");
    // Write is now at the third position: only what followed the wrap is pending.
    EXPECT_EQ(ring.Pending(), "yz");
}

TEST(RxRing, FullRingOfBytesLeavesNothingPending) {
    RxRing ring;
    Store(ring, std::string(kRingSize, 'a'));
    EXPECT_FALSE(ring.HasPending());
    EXPECT_EQ(ring.Pending(), "");
    Store(ring, "b");
    EXPECT_EQ(ring.Pending(), "b");
    EXPECT_EQ(ring.Contents()[1], 'a') << "the rest of the old bytes stay until overwritten";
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
        EXPECT_EQ(ring.Contents().substr(0, std::string(c.left).size() + 1),
                  std::string(c.left) + '\0');
    }
}

TEST(RxRing, BytesStoredAfterAConsumeJoinTheTail) {
    RxRing ring;
    Store(ring, "N:1 T1=20C;N:2 T1");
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

/*
 * Checks that the queue holds at most one trigger: queueing is refused while one waits, and
 * SendPending or Reset makes the queue empty again. SentLog stands in for the port and records
 * each send.
 */
#include "link/tx_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zek::link {
namespace {

// Collects what SendPending hands to the port, one entry per send.
struct SentLog {
    std::vector<std::string> sends;
    void operator()(const std::uint8_t* data, std::uint16_t length) {
        sends.emplace_back(reinterpret_cast<const char*>(data), length);
    }
};

// The explicit length keeps the NUL as the third byte sent; without it the string would be just
// ">T".
const std::string kTrigger(">T\0", 3);

TEST(TxQueue, SecondTriggerWhilePendingIsDropped) {
    TxQueue queue;
    EXPECT_TRUE(queue.QueueTrigger());
    EXPECT_FALSE(queue.QueueTrigger());

    SentLog log;
    queue.SendPending(log);
    // A second send must find nothing, or the log would hold two entries.
    queue.SendPending(log);

    EXPECT_EQ(log.sends, std::vector<std::string>{kTrigger});
    EXPECT_FALSE(queue.HasPending());
}

TEST(TxQueue, TriggerCanBeQueuedAgainOnceSent) {
    TxQueue queue;
    SentLog log;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(queue.QueueTrigger());
        queue.SendPending(log);
    }
    EXPECT_EQ(log.sends, std::vector<std::string>(3, kTrigger));
}

TEST(TxQueue, ResetDropsAPendingTrigger) {
    TxQueue queue;
    queue.QueueTrigger();
    queue.Reset();
    SentLog log;
    // Sending after the reset shows the trigger is gone: the log stays empty.
    queue.SendPending(log);
    EXPECT_TRUE(log.sends.empty());
}

}  // namespace
}  // namespace zek::link

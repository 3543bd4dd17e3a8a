/*
 * Runs ProbeReplyAccepted on raw reply bytes: a table pairs replies with the expected verdict, and
 * a last test passes one buffer with three different lengths.
 */
#include "link/probe_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace zek::link {
namespace {

struct ReplyCase {
    std::string reply;  // as it arrived, NULs included
    bool accepted;
};

class ProbeReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ProbeReply, IsJudgedByItsFirstTwentyBytes) {
    const auto& c = GetParam();
    EXPECT_EQ(
        ProbeReplyAccepted(reinterpret_cast<const std::uint8_t*>(c.reply.data()), c.reply.size()),
        c.accepted);
}

// The first reply has to pass on its opening bytes, since its "T1=" starts at offset 21, past the
// limit. The NUL case states its length, 6, because a string built from the bare literal would end
// at "ab".
INSTANTIATE_TEST_SUITE_P(
    Replies, ProbeReply,
    ::testing::Values(ReplyCase{"N:0001 Time:12:00:00 T1=+21.5C", true},
                      ReplyCase{"  T8=-3.0C", true}, ReplyCase{"TIME 12:00", true},
                      ReplyCase{"Time: 12:00:00 xxxxxxxx",
                                false},  // the record's label, not "TIME"
                      ReplyCase{"t1=21.5", false}, ReplyCase{"T9=21.5 T0=", false},
                      ReplyCase{std::string(17, '.') + "T1=", true},         // ends at byte 20
                      ReplyCase{std::string(18, '.') + "T1=+21.5C", false},  // runs past byte 20
                      ReplyCase{std::string(20, '.') + "N:0001", false},
                      ReplyCase{std::string("ab\0T1=", 6), false},  // a NUL ends the text
                      ReplyCase{"", false}));

TEST(ProbeReplyCount, OnlyTheBytesThatArrivedCount) {
    const std::string buffer = "T1=+21.5C";
    EXPECT_FALSE(ProbeReplyAccepted(reinterpret_cast<const std::uint8_t*>(buffer.data()), 0));
    // Two bytes give only "T1": the "=" is next in memory but has not arrived, so it must not
    // count.
    EXPECT_FALSE(ProbeReplyAccepted(reinterpret_cast<const std::uint8_t*>(buffer.data()), 2));
    EXPECT_TRUE(ProbeReplyAccepted(reinterpret_cast<const std::uint8_t*>(buffer.data()), 3));
}

}  // namespace
}  // namespace zek::link

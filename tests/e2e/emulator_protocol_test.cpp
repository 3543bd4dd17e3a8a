// What the emulated thermometer sends, and when: answers to the probe and the measurement
// request, unasked streams, and the ways its output can be made awkward for the receiver.

#include <gtest/gtest.h>

#include <cctype>
#include <thread>

#include "e2e/emulator_session.h"

namespace zek::test {
namespace {

// The first 20 bytes of a probe reply must hold a label, or the port is passed over.
constexpr std::size_t kProbeReplyWindow = 20;

// Takes a record as SplitRecords hands it out, without its line end: the last character must be
// 'C', while the raw reply ends in "C\r\n". A failed ASSERT leaves just this function, so the
// calling test carries on.
void ExpectWellFormed(const std::string& record) {
    EXPECT_TRUE(LabelsInOrder(record)) << record;
    // back() on an empty string is undefined, so an empty record has to end the check here.
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back(), 'C') << record;
    const std::optional<Fields> fields = CutFields(record);
    ASSERT_TRUE(fields.has_value()) << record;
    for (std::size_t i = 0; i < fields->size(); ++i) {
        // rfind from position 0 can match nowhere but at the start, so this demands that the field
        // begins with its label.
        EXPECT_EQ((*fields)[i].rfind(kLabels[i], 0), 0u) << (*fields)[i];
        EXPECT_LE((*fields)[i].size(), 19u) << (*fields)[i];
    }
}

using EmulatorAnswers = EmulatorSession;

TEST_F(EmulatorAnswers, ProbeGetsOneCompleteRecordWithALabelUpFront) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_TRUE(port_->Send(kProbe));
    const std::string reply = ReadRecords(1);

    ASSERT_EQ(CountRecords(reply), 1u) << reply;
    // The ASSERT on the count has to come first: with fewer than three bytes, size() - 3 would
    // wrap around and substr would throw.
    EXPECT_EQ(reply.substr(reply.size() - 3), "C\r\n");
    // Both characters of "N:" must lie inside the window of 20 bytes, so the label may start at
    // offset 18 at the latest.
    EXPECT_NE(reply.substr(0, kProbeReplyWindow).find("N:"), std::string::npos) << reply;
    const std::vector<std::string> records = SplitRecords(reply);
    ExpectWellFormed(records.front());
    EXPECT_EQ(RecordNumberOf(records.front()), 1u);
}

TEST_F(EmulatorAnswers, MeasurementRequestGetsExactlyOneRecord) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_TRUE(port_->Send(kTrigger));
    std::string received = ReadRecords(1);
    // ReadRecords is satisfied once one record is there; the quiet window afterwards is what makes
    // this "exactly one" and not "at least one".
    received += port_->ReadFor(kQuietWindow);

    const std::vector<std::string> records = SplitRecords(received);
    ASSERT_EQ(records.size(), 1u) << received;
    EXPECT_EQ(CountRecords(received), 1u) << "bytes after the record: " << received;
    ExpectWellFormed(records.front());
}

TEST_F(EmulatorAnswers, ProbeThenRequestsAreNumberedInTurn) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    std::vector<unsigned long> numbers;
    // kProbe is a char array and is wrapped to give the list one element type. kTrigger was built
    // with an explicit length, so its third byte, a null, is sent too.
    for (const std::string& request : {std::string(kProbe), kTrigger, kTrigger}) {
        ASSERT_TRUE(port_->Send(request));
        const std::vector<std::string> records = SplitRecords(ReadRecords(1));
        ASSERT_EQ(records.size(), 1u);
        // A record without a readable number becomes 0, which cannot match 1, 2 or 3 and so shows
        // up in the comparison below.
        numbers.push_back(RecordNumberOf(records.front()).value_or(0));
    }
    EXPECT_EQ(numbers, (std::vector<unsigned long>{1, 2, 3}));
}

TEST_F(EmulatorAnswers, RequestArrivingInTwoPiecesIsStillAnswered) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_TRUE(port_->Send(">"));
    // Only pacing: gives the '>' time to be read on its own before the 'T' follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(port_->Send("T"));
    EXPECT_EQ(CountRecords(ReadRecords(1)), 1u);
}

TEST_F(EmulatorAnswers, IntervalStreamsConsecutiveRecordsUnasked) {
    ASSERT_NO_FATAL_FAILURE(Start({"--interval", "40"}));
    const std::vector<std::string> records = SplitRecords(ReadRecords(3));
    // The last read may bring more than was waited for, so three is a lower bound and the loop
    // checks whatever arrived.
    ASSERT_GE(records.size(), 3u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        ExpectWellFormed(records[i]);
        EXPECT_EQ(RecordNumberOf(records[i]), i + 1);
    }
}

TEST_F(EmulatorAnswers, FullRateStreamsBackToBack) {
    ASSERT_NO_FATAL_FAILURE(Start({"--full-rate"}));
    const std::vector<std::string> records = SplitRecords(ReadRecords(4));
    ASSERT_GE(records.size(), 4u);
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(RecordNumberOf(records[i]), i + 1);
}

TEST_F(EmulatorAnswers, SilentDeviceNeverAnswers) {
    // The interval is set as well, so that silence has to hold back the unasked stream and not
    // just the answers.
    ASSERT_NO_FATAL_FAILURE(Start({"--silent", "--interval", "20"}));
    ASSERT_TRUE(port_->Send(kProbe));
    ASSERT_TRUE(port_->Send(kTrigger));
    EXPECT_EQ(port_->ReadFor(kQuietWindow + kQuietWindow), "");
}

TEST_F(EmulatorAnswers, SplitDeliversOneWholeRecordInPieces) {
    ASSERT_NO_FATAL_FAILURE(Start({"--split", "5"}));
    ASSERT_TRUE(port_->Send(kProbe));
    const std::vector<std::string> chunks = port_->ReadChunksUntil(
        [](const std::string& text) { return CountRecords(text) >= 1; }, kDeadline);
    std::string record;
    for (const std::string& chunk : chunks) record += chunk;

    // Two or more chunks are enough here. Their sizes are not compared with 5, since one read can
    // return several pieces joined together.
    EXPECT_GT(chunks.size(), 1u) << "the record came in one read";
    ASSERT_EQ(CountRecords(record), 1u) << record;
    EXPECT_EQ(record.substr(record.size() - 2), "\r\n");
    ExpectWellFormed(SplitRecords(record).front());
}

TEST_F(EmulatorAnswers, BurstSendsSeveralRecordsForOneRequest) {
    ASSERT_NO_FATAL_FAILURE(Start({"--burst", "3"}));
    ASSERT_TRUE(port_->Send(kProbe));
    std::string received = ReadRecords(3);
    received += port_->ReadFor(kQuietWindow);

    const std::vector<std::string> records = SplitRecords(received);
    ASSERT_EQ(records.size(), 3u) << received;
    for (std::size_t i = 0; i < records.size(); ++i) {
        ExpectWellFormed(records[i]);
        // Each record of a burst takes a number of its own, so one probe uses up 1, 2 and 3.
        EXPECT_EQ(RecordNumberOf(records[i]), i + 1);
    }
}

TEST_F(EmulatorAnswers, GarbageBetweenRecordsNeverLooksLikeARecord) {
    ASSERT_NO_FATAL_FAILURE(Start({"--garbage", "--interval", "20", "--seed", "7"}));
    const std::string received = ReadRecords(6);
    // Each record after the first begins at its "N:"; what stands before it is garbage.
    const std::vector<std::string> records = SplitRecords(received);
    ASSERT_GE(records.size(), 6u);
    // Keeps the test from passing when no garbage was sent at all, in which case the loop below
    // would find nothing to object to.
    bool sawGarbage = false;
    // Starts at 1 because garbage is looked for between records, and record 0 has none before it.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::size_t start = records[i].find("N:");
        ASSERT_NE(start, std::string::npos) << records[i];
        const std::string garbage = records[i].substr(0, start);
        sawGarbage = sawGarbage || !garbage.empty();
        for (const char c : garbage) {
            // A 'C' could pass for the end of a record, and capitals, ':' or '=' for part of a
            // label. The cast is needed because isupper is undefined for negative char values.
            EXPECT_FALSE(c == 'C' || c == ':' || c == '=' ||
                         std::isupper(static_cast<unsigned char>(c)))
                << "garbage '" << garbage << "'";
        }
        ExpectWellFormed(records[i].substr(start));
        // The number is taken from the untrimmed text, so RecordNumberOf has to find it behind the
        // garbage.
        EXPECT_EQ(RecordNumberOf(records[i]), i + 1);
    }
    EXPECT_TRUE(sawGarbage);
}

struct NoNumberCase {
    int sensor;  // 1..8
};

class SensorWithoutNumber : public EmulatorSession,
                            public ::testing::WithParamInterface<NoNumberCase> {};

TEST_P(SensorWithoutNumber, ReportsAFieldWithoutDigitsAndOthersKeepTheirs) {
    const int sensor = GetParam().sensor;
    ASSERT_NO_FATAL_FAILURE(Start({"--no-number", std::to_string(sensor)}));
    ASSERT_TRUE(port_->Send(kProbe));
    const std::vector<std::string> records = SplitRecords(ReadRecords(1));
    ASSERT_EQ(records.size(), 1u);
    ExpectWellFormed(records.front());
    // A failure inside ExpectWellFormed does not stop this test; value() does, by throwing if the
    // record could not be cut into fields.
    const Fields fields = CutFields(records.front()).value();

    for (int other = 1; other <= 8; ++other) {
        // Two fields stand ahead of the sensors, so sensor 1 is at index 2 and sensor 8 at index
        // 9.
        const std::string& field = fields[static_cast<std::size_t>(other + 1)];
        // The first three characters are cut off so that a digit in the label cannot be mistaken
        // for one in the value.
        const std::string value = field.substr(3);
        if (other == sensor) {
            EXPECT_FALSE(HasDigit(value)) << field;
        } else {
            EXPECT_TRUE(HasDigit(value)) << field;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, SensorWithoutNumber,
                         ::testing::Values(NoNumberCase{1}, NoNumberCase{3}, NoNumberCase{8}),
                         [](const auto& caseInfo) {
                             // GoogleTest needs a distinct name for each case; these become T1, T3
                             // and T8.
                             return "T" + std::to_string(caseInfo.param.sensor);
                         });

}  // namespace
}  // namespace zek::test

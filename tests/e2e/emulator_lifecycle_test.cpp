// How the emulated device comes and goes: its link, vanishing and coming back, ending after
// a count or on a signal, and refusing options it cannot honour.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/emulator_session.h"
#include "support/scratch_folder.h"

namespace zek::test {
namespace {

// A private folder for links, removed with everything in it.
class TemporaryFolder : public ScratchFolder {
public:
    std::string File(const std::string& name) const { return (path() / name).string(); }
};

// readlink does not null-terminate the buffer, so the string is built from the returned length.
// The result is empty when the path is missing or is not a symbolic link.
std::optional<std::string> LinkTarget(const std::string& link) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    if (length < 0) return std::nullopt;
    return std::string(target, static_cast<std::size_t>(length));
}

// lstat looks at the link itself, so a link left behind after its target has gone still counts as
// existing; stat would follow it and report it missing.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Takes a raw wait status. An empty status and a death by signal both give false, so callers that
// stop the device with a signal still demand a normal exit.
bool ExitedWith(std::optional<int> status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

using EmulatorLifecycle = EmulatorSession;

// The program probes, closes the port and opens it again for its receive worker: the
// device must not take that for an unplug.
TEST_F(EmulatorLifecycle, ClosingAndReopeningThePortKeepsTheDeviceAnswering) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_TRUE(port_->Send(kProbe));
    EXPECT_EQ(CountRecords(ReadRecords(1)), 1u);
    // The old terminal goes first: assigning straight to port_ would build the new one before
    // destroying the old, and the port would never be closed in between.
    port_.reset();

    port_ = std::make_unique<SlaveTerminal>(slavePath_);
    ASSERT_TRUE(port_->ok());
    ASSERT_TRUE(port_->Send(kTrigger));
    const std::vector<std::string> records = SplitRecords(ReadRecords(1));
    ASSERT_EQ(records.size(), 1u);
    // The probe took number 1, so 2 shows that the count went on across the reopening; a device
    // that started afresh would give 1 again.
    EXPECT_EQ(RecordNumberOf(records.front()), 2u);
}

TEST_F(EmulatorLifecycle, VanishAfterHangsUpTheSlaveOnceTheRecordsAreRead) {
    ASSERT_NO_FATAL_FAILURE(Start({"--interval", "30", "--vanish-after", "2"}));
    const std::string received = ReadRecords(2);
    EXPECT_EQ(CountRecords(received), 2u) << received;
    EXPECT_TRUE(port_->WaitForHangUp(kDeadline));
    // What can still be read after the hang-up is added to the earlier text, so a late third
    // record would turn up in this count.
    EXPECT_EQ(CountRecords(received + port_->ReadFor(kQuietWindow)), 2u);
}

TEST_F(EmulatorLifecycle, LinkPointsToTheLiveSlaveAndGoesAwayWithTheDevice) {
    TemporaryFolder folder;
    const std::string link = folder.File("thermometer");
    ASSERT_NO_FATAL_FAILURE(Start({"--link", link}));
    EXPECT_EQ(LinkTarget(link), slavePath_);

    // This opens the same slave that port_ still holds. port_ must not read meanwhile, because two
    // readers of one terminal take bytes from each other.
    SlaveTerminal throughLink(link);
    ASSERT_TRUE(throughLink.ok());
    ASSERT_TRUE(throughLink.Send(kProbe));
    EXPECT_EQ(CountRecords(throughLink.ReadUntil(
                  [](const std::string& text) { return CountRecords(text) >= 1; }, kDeadline)),
              1u);

    // Stop comes before the check of the link, which must stay in place while the device runs.
    EXPECT_TRUE(ExitedWith(emulator_->Stop(SIGTERM), 0));
    EXPECT_FALSE(Exists(link));
}

TEST_F(EmulatorLifecycle, DeviceComesBackOnANewPortAndGoesOnCounting) {
    TemporaryFolder folder;
    const std::string link = folder.File("thermometer");
    ASSERT_NO_FATAL_FAILURE(
        Start({"--vanish-after", "1", "--return-after", "100", "--link", link}));
    ASSERT_TRUE(port_->Send(kProbe));
    EXPECT_EQ(CountRecords(ReadRecords(1)), 1u);
    ASSERT_TRUE(port_->WaitForHangUp(kDeadline));

    // Start consumed the first output line, so the next one is the path of the new port. The link
    // must already point there when that line is read, as it is compared straight away.
    const std::optional<std::string> newPath = emulator_->NextLine(kDeadline);
    ASSERT_TRUE(newPath.has_value()) << "no second port path";
    EXPECT_EQ(LinkTarget(link), newPath);

    // port_ still belongs to the slave that hung up, so the returned device is reached through a
    // new terminal, opened by the link name that stays the same.
    SlaveTerminal again(link);
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(again.Send(kProbe));
    const std::vector<std::string> records = SplitRecords(again.ReadUntil(
        [](const std::string& text) { return CountRecords(text) >= 1; }, kDeadline));
    ASSERT_EQ(records.size(), 1u);
    // Record 1 went out before the device vanished, so the first one after its return is 2.
    EXPECT_EQ(RecordNumberOf(records.front()), 2u);
}

TEST_F(EmulatorLifecycle, CountEndsTheRunWithSuccessAfterTheReaderHasTheRecords) {
    ASSERT_NO_FATAL_FAILURE(Start({"--interval", "20", "--count", "3"}));
    std::string received = ReadRecords(3);
    const std::optional<int> status = emulator_->WaitForExit(kDeadline);
    // Reading on after the exit would reveal a fourth record; the total has to stay at 3.
    received += port_->ReadFor(kQuietWindow);

    EXPECT_TRUE(ExitedWith(status, 0));
    EXPECT_EQ(CountRecords(received), 3u) << received;
}

struct StopCase {
    const char* name;
    int signal;
};

// EmulatorSession is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class StopSignal : public EmulatorSession, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopSignal, EndsCleanlyAndRemovesTheLink) {
    TemporaryFolder folder;
    const std::string link = folder.File("thermometer");
    ASSERT_NO_FATAL_FAILURE(Start({"--link", link, "--interval", "20"}));
    // Without this check, a link that was never made would satisfy the last expectation.
    ASSERT_TRUE(Exists(link));

    EXPECT_TRUE(ExitedWith(emulator_->Stop(GetParam().signal), 0));
    EXPECT_FALSE(Exists(link));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         ::testing::Values(StopCase{"Term", SIGTERM},
                                           StopCase{"Interrupt", SIGINT}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct BadOptionsCase {
    const char* name;
    std::vector<std::string> options;
};

// Does not build on EmulatorSession, whose Start fails without a port path, the very thing these
// runs must not print.
class BadOptions : public ::testing::TestWithParam<BadOptionsCase> {};

TEST_P(BadOptions, AreRefusedWithAUsageErrorBeforeAnyPortOpens) {
    EmulatorProcess emulator(GetParam().options, EmulatorProcess::Stderr::kDiscard);
    ASSERT_TRUE(emulator.running());
    EXPECT_FALSE(emulator.NextLine(kDeadline).has_value()) << "a port path was printed";
    EXPECT_TRUE(ExitedWith(emulator.WaitForExit(kDeadline), 2));
}

// Each list is the whole command line of one run. ReturnWithoutVanish has a well-formed value: the
// same --return-after 100 is accepted above when --vanish-after goes with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(BadOptionsCase{"UnknownOption", {"--loud"}},
                      BadOptionsCase{"MissingValue", {"--interval"}},
                      BadOptionsCase{"NotANumber", {"--interval", "often"}},
                      BadOptionsCase{"NegativeNumber", {"--count", "-1"}},
                      BadOptionsCase{"SensorOutOfRange", {"--no-number", "9"}},
                      BadOptionsCase{"ZeroSplit", {"--split", "0"}},
                      BadOptionsCase{"FlagWithValue", {"--silent=yes"}},
                      BadOptionsCase{"ReturnWithoutVanish", {"--return-after", "100"}},
                      BadOptionsCase{"MalformedProfile", {"--profile", "sine:20:5"}},
                      BadOptionsCase{"StrayArgument", {"port"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace zek::test

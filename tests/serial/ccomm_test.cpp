#include "serial/ccomm.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "queued_input.h"
#include "support/pty_pair.h"
#include "support/scoped_ports.h"

namespace zek::serial {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBaud = 19200;

std::string Pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('A' + i % 26);
    return bytes;
}

std::string AsText(const std::uint8_t* bytes, std::size_t count) {
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

milliseconds ThreadCpuTime() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    const auto total = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return std::chrono::duration_cast<milliseconds>(total);
}

// COM1 is a pseudo-terminal whose master plays the thermometer.
class CCommTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.ok()); }
    void TearDown() override { comm.ClosePort(); }

    bool OpenCom1() { return comm.OpenPort(1, kBaud, 8, 0, 0, 0); }

    test::PtyPair pty;
    test::ScopedPorts ports{pty.slavePath()};
    CComm comm;
};

TEST_F(CCommTest, OpenAppliesTheThermometerLineAndCloseRestoresTheOldOne) {
    // The terminal as some other program left it: 9600, cooked, echoing, with flow control.
    const int other = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(other, &before), 0);
    before.c_lflag |= ECHO | ICANON;
    before.c_iflag |= IXON | IXOFF;
    before.c_cflag |= CRTSCTS | CSTOPB;
    cfsetispeed(&before, B9600);
    cfsetospeed(&before, B9600);
    ASSERT_EQ(::tcsetattr(other, TCSANOW, &before), 0);
    ASSERT_EQ(::tcgetattr(other, &before), 0);

    ASSERT_TRUE(OpenCom1());
    termios applied{};
    ASSERT_EQ(::tcgetattr(comHandle().Fd(), &applied), 0);
    EXPECT_EQ(cfgetospeed(&applied), speed_t{B19200});
    EXPECT_EQ(cfgetispeed(&applied), speed_t{B19200});
    EXPECT_EQ(applied.c_cflag & CSIZE, tcflag_t{CS8});
    EXPECT_EQ(applied.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(applied.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(applied.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(applied.c_oflag & OPOST, 0u);
    EXPECT_EQ(applied.c_cc[VMIN], 0);
    EXPECT_EQ(applied.c_cc[VTIME], 0);

    comm.ClosePort();
    EXPECT_FALSE(comHandle().IsOpen());
    termios after{};
    ASSERT_EQ(::tcgetattr(other, &after), 0);
    ::close(other);
    EXPECT_EQ(cfgetospeed(&after), speed_t{B9600});
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
}

TEST_F(CCommTest, PortZeroFailsAndLeavesTheOpenPortAlone) {
    ASSERT_TRUE(OpenCom1());
    const int fd = comHandle().Fd();
    EXPECT_FALSE(comm.OpenPort(0, kBaud, 8, 0, 0, 0));
    EXPECT_TRUE(comHandle().IsOpen());
    EXPECT_EQ(comHandle().Fd(), fd);
    ASSERT_TRUE(pty.Send("x"));
    ASSERT_TRUE(test::WaitUntilQueued(fd, 1));
    std::uint8_t byte = 0;
    EXPECT_EQ(comm.ReadAvailable(&byte, 1), 1u);
}

TEST_F(CCommTest, PortsWithNoDeviceFailToOpen) {
    const std::string slave = pty.slavePath();
    const struct {
        std::string variable;
        std::uint8_t port;
    } cases[] = {
        {":" + slave, 1},      // empty entry
        {slave, 2},            // beyond the list
        {slave, 255},          // the highest number there is
        {"", 1},               // no ports at all
        {slave + "-gone", 1},  // a path that does not exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ZEK6418_PORTS=" + c.variable + " COM" + std::to_string(c.port));
        ports.Set(c.variable);
        EXPECT_FALSE(comm.OpenPort(c.port, kBaud, 8, 0, 0, 0));
        EXPECT_FALSE(comHandle().IsOpen());
    }
}

TEST_F(CCommTest, PortHeldByAnotherOpenerIsRefused) {
    SerialPort holder;
    ASSERT_TRUE(holder.Open(pty.slavePath(), LineSettings{}));
    EXPECT_FALSE(OpenCom1());
    holder.Close();
    EXPECT_TRUE(OpenCom1());
}

TEST_F(CCommTest, ReadAvailableTakesWhatWaitsUpToMaxAndNeverWaits) {
    ASSERT_TRUE(OpenCom1());
    std::uint8_t buffer[300] = {};
    EXPECT_EQ(comm.ReadAvailable(buffer, 255), 0u);
    EXPECT_FALSE(comm.DeviceLost());

    const std::string sent = Pattern(300);
    ASSERT_TRUE(pty.Send(sent));
    ASSERT_TRUE(test::WaitUntilQueued(comHandle().Fd(), 300));
    ASSERT_EQ(comm.ReadAvailable(buffer, 255), 255u);
    ASSERT_EQ(comm.ReadAvailable(buffer + 255, 255), 45u);
    EXPECT_EQ(AsText(buffer, 300), sent);
    EXPECT_EQ(comm.ReadAvailable(buffer, 255), 0u);
}

TEST_F(CCommTest, ReadWithTimeoutSleepsOutTheLimitWhenNothingArrives) {
    ASSERT_TRUE(OpenCom1());
    constexpr std::uint32_t kLimitMs = 300;
    std::uint8_t buffer[21];
    std::memset(buffer, 0xAA, sizeof buffer);

    const auto cpuBefore = ThreadCpuTime();
    const auto start = Clock::now();
    EXPECT_EQ(comm.ReadWithTimeout(buffer, 20, kLimitMs), 0u);
    const auto elapsed = Clock::now() - start;
    const auto cpuUsed = ThreadCpuTime() - cpuBefore;

    EXPECT_GE(elapsed, milliseconds(kLimitMs));
    // Waiting on the descriptor, not polling it in a loop: the thread barely ran.
    EXPECT_LT(cpuUsed, milliseconds(kLimitMs / 2));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(buffer[i], 0) << "byte " << i;
    EXPECT_EQ(buffer[20], 0xAA);  // nothing past n is touched
}

TEST_F(CCommTest, ReadWithTimeoutReturnsOnceNBytesAreStored) {
    ASSERT_TRUE(OpenCom1());
    const std::string sent = Pattern(30);
    // The device answers in pieces while the reader already waits.
    std::thread device([&] {
        for (std::size_t at = 0; at < sent.size(); at += 10) pty.Send(sent.substr(at, 10));
    });
    std::uint8_t buffer[20];
    const auto stored = comm.ReadWithTimeout(buffer, 20, 60'000);
    device.join();
    ASSERT_EQ(stored, 20u);
    EXPECT_EQ(AsText(buffer, 20), sent.substr(0, 20));

    // The rest stays in the driver for the next reader.
    ASSERT_TRUE(test::WaitUntilQueued(comHandle().Fd(), 10));
    std::uint8_t rest[20];
    ASSERT_EQ(comm.ReadAvailable(rest, sizeof rest), 10u);
    EXPECT_EQ(AsText(rest, 10), sent.substr(20));
}

TEST_F(CCommTest, ReadWithTimeoutKeepsWhatCameBeforeTheLimit) {
    ASSERT_TRUE(OpenCom1());
    ASSERT_TRUE(pty.Send("T1=2"));
    std::uint8_t buffer[20];
    ASSERT_EQ(comm.ReadWithTimeout(buffer, 20, 300), 4u);
    EXPECT_EQ(AsText(buffer, 4), "T1=2");
    EXPECT_EQ(buffer[4], 0);
}

// A reply that came in time still counts when the reader gets to it only after the limit,
// as a thread on a busy computer does.
TEST_F(CCommTest, ReadWithTimeoutTakesWhatArrivedInTimeAfterTheLimit) {
    ASSERT_TRUE(OpenCom1());
    const std::string sent = Pattern(20);
    ASSERT_TRUE(pty.Send(sent));
    ASSERT_TRUE(test::WaitUntilQueued(comHandle().Fd(), 20));
    std::uint8_t buffer[20];
    ASSERT_EQ(comm.ReadWithTimeout(buffer, 20, 0), 20u);
    EXPECT_EQ(AsText(buffer, 20), sent);
}

TEST_F(CCommTest, ClosePortDiscardsInputTheNextOpenWouldOtherwiseSee) {
    ASSERT_TRUE(OpenCom1());
    ASSERT_TRUE(pty.Send("stale reply"));
    ASSERT_TRUE(test::WaitUntilQueued(comHandle().Fd(), 11));
    comm.ClosePort();

    ASSERT_TRUE(OpenCom1());
    std::uint8_t buffer[32];
    EXPECT_EQ(comm.ReadAvailable(buffer, sizeof buffer), 0u);
    ASSERT_TRUE(pty.Send("fresh"));
    ASSERT_TRUE(test::WaitUntilQueued(comHandle().Fd(), 5));
    ASSERT_EQ(comm.ReadAvailable(buffer, sizeof buffer), 5u);
    EXPECT_EQ(AsText(buffer, 5), "fresh");
}

TEST_F(CCommTest, WriteBufferReachesTheDevice) {
    ASSERT_TRUE(OpenCom1());
    const std::uint8_t probe[] = {'>', 'T'};
    EXPECT_TRUE(comm.WriteBuffer(probe, sizeof probe));
    EXPECT_EQ(pty.Receive(2, 5000), ">T");
}

TEST_F(CCommTest, VanishedDeviceIsReportedAndNothingWaitsForIt) {
    ASSERT_TRUE(OpenCom1());
    pty.CloseMaster();

    std::uint8_t buffer[20];
    EXPECT_EQ(comm.ReadAvailable(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(comm.DeviceLost());
    const std::uint8_t trigger[] = {'>', 'T', 0};
    EXPECT_FALSE(comm.WriteBuffer(trigger, sizeof trigger));

    // Both would sit out their whole minute if a hang-up did not end them.
    constexpr std::uint32_t kLimitMs = 60'000;
    const auto start = Clock::now();
    EXPECT_TRUE(comm.WaitForInput(kLimitMs, -1));
    EXPECT_EQ(comm.ReadWithTimeout(buffer, 20, kLimitMs), 0u);
    EXPECT_LT(Clock::now() - start, milliseconds(kLimitMs / 2));
    comm.ClosePort();
    EXPECT_FALSE(comHandle().IsOpen());
}

TEST_F(CCommTest, WaitForInputEndsOnInputOnTheWakeDescriptorOrAtTheLimit) {
    ASSERT_TRUE(OpenCom1());
    EXPECT_FALSE(comm.WaitForInput(20, -1));

    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    ASSERT_EQ(::write(wake[1], "w", 1), 1);
    const auto start = Clock::now();
    EXPECT_FALSE(comm.WaitForInput(60'000, wake[0]));  // woken, but the port has nothing
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
    ::close(wake[0]);
    ::close(wake[1]);

    std::thread device([&] { pty.Send("N:1"); });
    EXPECT_TRUE(comm.WaitForInput(60'000, -1));
    device.join();
    EXPECT_FALSE(comm.DeviceLost());
}

}  // namespace
}  // namespace zek::serial

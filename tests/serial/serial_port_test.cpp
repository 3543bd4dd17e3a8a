/*
 * Drives SerialPort over the slave side of a pseudo-terminal while the master side plays the
 * device, so hang-ups and slow or silent readers can be staged without hardware. The fixture gives
 * each test its own pair, and the tests open the slave by path and then act on the master through
 * pty. They cover exclusive opening, refused opens, the difference between an idle line and a lost
 * device, writes that must wait, and the handover of the descriptor on a move. Order matters in
 * several of them: bytes must have reached the input queue before a read, and a reader must be
 * running before a large write.
 */
#include "serial/serial_port.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "queued_input.h"
#include "support/pty_pair.h"

namespace zek::serial {
namespace {

class SerialPortTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a working
    // pair.
    void SetUp() override { ASSERT_TRUE(pty.ok()); }

    // The terminal's exclusive flag, seen through a descriptor of our own.
    bool ExclusiveFlag() const {
        const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        int exclusive = -1;
        if (fd >= 0) {
            ::ioctl(fd, TIOCGEXCL, &exclusive);
            ::close(fd);
        }
        return exclusive == 1;
    }

    test::PtyPair pty;
    const LineSettings thermometer{};
};

TEST_F(SerialPortTest, SecondOpenerIsRefusedUntilTheFirstCloses) {
    SerialPort first;
    SerialPort second;
    ASSERT_TRUE(first.Open(pty.slavePath(), thermometer));
    EXPECT_FALSE(second.Open(pty.slavePath(), thermometer));
    // A refused open must leave the object closed and usable: the same `second` opens the terminal
    // below once `first` has let go.
    EXPECT_FALSE(second.IsOpen());
    first.Close();
    EXPECT_TRUE(second.Open(pty.slavePath(), thermometer));
}

TEST_F(SerialPortTest, CloseLeavesTheTerminalOpenToOthers) {
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slavePath(), thermometer));
    int exclusive = 0;
    // The flag is read through the port's own descriptor, which is already open and so is not
    // subject to the refusal that a new open meets.
    ASSERT_EQ(::ioctl(port.Fd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    port.Close();
    port.Close();  // twice is harmless
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(ExclusiveFlag());
}

TEST_F(SerialPortTest, OpenFailsOnWhatIsNoUsableTerminal) {
    // mkstemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char regularFile[] = "/tmp/zek-serial-XXXXXX";
    const int fd = ::mkstemp(regularFile);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The three cases fail at different points: the path does not exist, the file opens but is no
    // terminal, and the terminal is good but 12345 is no supported speed.
    const std::vector<std::pair<std::string, LineSettings>> cases{
        {pty.slavePath() + "-missing", thermometer},
        {regularFile, thermometer},
        {pty.slavePath(), LineSettings{12345, 8, 0, 0, 0}},
    };
    for (const auto& [path, settings] : cases) {
        SCOPED_TRACE(path + " at " + std::to_string(settings.baud));
        SerialPort port;
        EXPECT_FALSE(port.Open(path, settings));
        EXPECT_FALSE(port.IsOpen());
    }
    ::unlink(regularFile);
    // A refused open must not keep the terminal locked.
    EXPECT_FALSE(ExclusiveFlag());
    // The last refused case named this same terminal, so a new open shows that nothing of that
    // attempt still holds it.
    SerialPort port;
    EXPECT_TRUE(port.Open(pty.slavePath(), thermometer));
}

TEST_F(SerialPortTest, EmptyReadIsNotAHangUpButAClosedDeviceIs) {
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slavePath(), thermometer));
    std::uint8_t buffer[16];
    // The line is idle but the master is still open, so a count of zero must come without
    // deviceLost. A caller that took the count alone for a hang-up would drop a quiet device.
    const ReadResult idle = port.Read(buffer, sizeof buffer);
    EXPECT_EQ(idle.count, 0u);
    EXPECT_FALSE(idle.deviceLost);
    EXPECT_FALSE(port.WaitReadable(0));

    // Closing the master hangs up the slave. The next read again has a count of zero, and only
    // deviceLost tells it from the idle read above.
    pty.CloseMaster();
    const ReadResult gone = port.Read(buffer, sizeof buffer);
    EXPECT_EQ(gone.count, 0u);
    EXPECT_TRUE(gone.deviceLost);
    EXPECT_TRUE(port.Lost());
    EXPECT_FALSE(port.WriteAll(buffer, sizeof buffer));
    // A hang-up wakes a waiter at once, so a reader learns of it instead of sleeping.
    EXPECT_TRUE(port.WaitReadable(60'000));
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPortTest, WriteAllWaitsForASlowReaderAndDeliversEverything) {
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slavePath(), thermometer));
    // Far more than the terminal buffers, so the writer has to wait for the reader.
    std::string sent(512 * 1024, '\0');
    // The pattern repeats every 251 bytes, a prime, so it does not line up with buffers sized in
    // powers of two. A dropped, repeated or swapped block therefore shows up in the comparison.
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7 % 251);
    std::string received;
    // The reader has to run beside WriteAll: without it the terminal's buffer would fill and the
    // write would give up, as the next test shows.
    std::thread device([&] { received = pty.Receive(sent.size(), 30'000); });
    EXPECT_TRUE(port.WriteAll(reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size()));
    // `received` belongs to the other thread until the join, so it must not be looked at earlier.
    device.join();
    EXPECT_EQ(received.size(), sent.size());
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of half a megabyte.
    EXPECT_TRUE(received == sent);
    EXPECT_FALSE(port.Lost());
}

TEST_F(SerialPortTest, WriteAllGivesUpWhenTheDeviceTakesNothing) {
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slavePath(), thermometer));
    // Nobody reads the master here, and 4 MiB is far beyond what the terminal buffers, so WriteAll
    // cannot finish and must return by itself.
    const std::vector<std::uint8_t> flood(4 * 1024 * 1024, 0x55);
    EXPECT_FALSE(port.WriteAll(flood.data(), flood.size()));
    EXPECT_FALSE(port.Lost());  // full, not gone
}

TEST_F(SerialPortTest, MovedPortKeepsTheDeviceAndTheSourceLetsGo) {
    SerialPort original;
    ASSERT_TRUE(original.Open(pty.slavePath(), thermometer));
    SerialPort moved(std::move(original));
    EXPECT_FALSE(original.IsOpen());
    original.Close();  // must not close the descriptor that now belongs to `moved`

    SerialPort assigned;
    assigned = std::move(moved);
    EXPECT_FALSE(moved.IsOpen());
    ASSERT_TRUE(pty.Send("ok"));
    // Read does not wait for data, so both bytes must be in the queue first, or the count could be
    // 0 or 1.
    ASSERT_TRUE(test::WaitUntilQueued(assigned.Fd(), 2));
    std::uint8_t buffer[4];
    EXPECT_EQ(assigned.Read(buffer, sizeof buffer).count, 2u);
}

}  // namespace
}  // namespace zek::serial

#include "serial/line_settings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zek::serial {

// Readable case names in failure messages: "19200 8/0/0 flow 0".
void PrintTo(const LineSettings& settings, std::ostream* out) {
    *out << settings.baud << ' ' << int{settings.byteSize} << '/' << int{settings.parity} << '/'
         << int{settings.stopBits} << " flow " << int{settings.flow};
}

namespace {

constexpr tcflag_t kFrameBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
constexpr tcflag_t kSoftwareFlowBits = IXON | IXOFF | IXANY;

// A terminal as a shell leaves it: cooked, echoing, 7E2 with both kinds of flow control.
termios CookedTerminal() {
    termios tio{};
    tio.c_iflag = ICRNL | IXON | IXANY | INPCK | ISTRIP | BRKINT;
    tio.c_oflag = OPOST | ONLCR;
    tio.c_cflag = CS7 | PARENB | CSTOPB | CRTSCTS | HUPCL;
    tio.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 5;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    return tio;
}

struct SettingsCase {
    LineSettings settings;
    speed_t speed;
    tcflag_t frame;         // expected bits of kFrameBits in c_cflag
    tcflag_t softwareFlow;  // expected bits of kSoftwareFlowBits in c_iflag
};

void PrintTo(const SettingsCase& settingsCase, std::ostream* out) {
    PrintTo(settingsCase.settings, out);
}

class RawTermiosTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(RawTermiosTest, AppliesSettingsOnARawNonWaitingTerminal) {
    const auto& expected = GetParam();
    const auto tio = RawTermios(CookedTerminal(), expected.settings);
    ASSERT_TRUE(tio.has_value());

    EXPECT_EQ(cfgetospeed(&*tio), expected.speed);
    EXPECT_EQ(cfgetispeed(&*tio), expected.speed);
    EXPECT_EQ(tio->c_cflag & kFrameBits, expected.frame);
    EXPECT_EQ(tio->c_iflag & kSoftwareFlowBits, expected.softwareFlow);

    EXPECT_EQ(tio->c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    EXPECT_EQ(tio->c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio->c_oflag & OPOST, 0u);
    EXPECT_EQ(tio->c_iflag & (ICRNL | INPCK | ISTRIP | BRKINT), 0u);
    EXPECT_EQ(tio->c_cc[VMIN], 0);
    EXPECT_EQ(tio->c_cc[VTIME], 0);
    // Not ours to change: hang-up on close stays as the driver had it.
    EXPECT_EQ(tio->c_cflag & HUPCL, tcflag_t{HUPCL});
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RawTermiosTest,
    testing::Values(
        // The thermometer's 19200 8N1 without flow control.
        SettingsCase{{19200, 8, 0, 0, 0}, B19200, CS8, 0},
        SettingsCase{{9600, 7, 1, 0, 0}, B9600, CS7 | PARENB | PARODD, 0},
        SettingsCase{{1200, 5, 2, 2, 0}, B1200, CS5 | PARENB | CSTOPB, 0},
        // Mark parity; one and a half stop bits become two.
        SettingsCase{{115200, 6, 3, 1, 0}, B115200, CS6 | PARENB | PARODD | CMSPAR | CSTOPB, 0},
        SettingsCase{{57600, 8, 4, 0, 1}, B57600, CS8 | PARENB | CMSPAR | CRTSCTS, 0},
        SettingsCase{{38400, 8, 0, 0, 2}, B38400, CS8, IXON | IXOFF},
        // Unknown flow codes keep the driver's flow control as it was.
        SettingsCase{{2400, 8, 0, 0, 3}, B2400, CS8 | CRTSCTS, IXON | IXANY},
        SettingsCase{{4800, 8, 0, 0, 255}, B4800, CS8 | CRTSCTS, IXON | IXANY}));

class UnsupportedSettingsTest : public testing::TestWithParam<LineSettings> {};

TEST_P(UnsupportedSettingsTest, AreRefused) {
    EXPECT_FALSE(RawTermios(CookedTerminal(), GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnsupportedSettingsTest,
    testing::Values(LineSettings{0, 8, 0, 0, 0}, LineSettings{300, 8, 0, 0, 0},
                    LineSettings{19201, 8, 0, 0, 0}, LineSettings{230400, 8, 0, 0, 0},
                    LineSettings{19200, 4, 0, 0, 0}, LineSettings{19200, 9, 0, 0, 0},
                    LineSettings{19200, 0, 0, 0, 0}, LineSettings{19200, 8, 5, 0, 0},
                    LineSettings{19200, 8, 255, 0, 0}, LineSettings{19200, 8, 0, 3, 0}));

}  // namespace
}  // namespace zek::serial

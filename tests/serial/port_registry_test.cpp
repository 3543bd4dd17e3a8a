/*
 * Checks how the ports variable turns into COM device paths and how device paths are sorted for
 * display order. A ScopedPorts object sets the variable for the length of a test, and
 * ComDevicePath and ComDevices are then asked what they make of it. The list is separated by
 * colons and the position of an entry is its COM number, so an empty entry holds a place without
 * naming a device. The sorting tests need no variable: they pass a vector to SortComDevices, which
 * reorders it in place.
 */
#include "serial/port_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/scoped_ports.h"

namespace zek::serial {
namespace {

using Path = std::optional<std::string>;

struct PortsCase {
    const char* variable;
    std::array<Path, 4> com;  // expected ComDevicePath for COM1..COM4
};

class ComDevicePathTest : public testing::TestWithParam<PortsCase> {};

TEST_P(ComDevicePathTest, MapsComNumbersToEntries) {
    const test::ScopedPorts ports(GetParam().variable);
    for (int number = 1; number <= 4; ++number) {
        // COM numbers start at 1 and the array at 0, so COM3 is compared with com[2].
        EXPECT_EQ(ComDevicePath(number), GetParam().com[number - 1]) << "COM" << number;
    }
    // Zero and negative numbers lie before the first entry and must give no path instead of
    // indexing the list.
    EXPECT_EQ(ComDevicePath(0), std::nullopt);
    EXPECT_EQ(ComDevicePath(-1), std::nullopt);
}

const std::string kA = "/dev/pts/3";
const std::string kB = "/dev/pts/5";

// In "/dev/pts/3::/dev/pts/5" the middle entry is empty, so COM2 has no path and COM3 keeps its
// number instead of moving up. A fifth entry, as in the last case, does not disturb the first
// four.
INSTANTIATE_TEST_SUITE_P(
    PortsVariable, ComDevicePathTest,
    testing::Values(PortsCase{"/dev/pts/3::/dev/pts/5", {kA, std::nullopt, kB, std::nullopt}},
                    PortsCase{"", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
                    PortsCase{"/dev/pts/3", {kA, std::nullopt, std::nullopt, std::nullopt}},
                    PortsCase{":/dev/pts/5", {std::nullopt, kB, std::nullopt, std::nullopt}},
                    PortsCase{"/dev/pts/3:", {kA, std::nullopt, std::nullopt, std::nullopt}},
                    PortsCase{":::/dev/pts/5", {std::nullopt, std::nullopt, std::nullopt, kB}},
                    PortsCase{"/dev/pts/3:/dev/pts/5:/dev/pts/3:/dev/pts/5", {kA, kB, kA, kB}},
                    PortsCase{"/dev/pts/3:/dev/pts/5:/dev/pts/5:/dev/pts/3:/x", {kA, kB, kB, kA}}));

TEST(ComDevicesTest, ListsEveryEntryWithEmptyOnesForMissingPorts) {
    // The trailing colon counts as one more empty entry, so this text gives four entries. An empty
    // variable gives none at all, not a single empty one.
    test::ScopedPorts ports("/dev/pts/3::/dev/pts/5:");
    EXPECT_EQ(ComDevices(), (std::vector<std::string>{kA, "", kB, ""}));
    ports.Set("");
    EXPECT_TRUE(ComDevices().empty());
}

TEST(SortComDevicesTest, UsbThenAcmThenOthersEachInNumericOrder) {
    const std::vector<std::string> expected{"/dev/ttyUSB0", "/dev/ttyUSB2", "/dev/ttyUSB10",
                                            "/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyACM11",
                                            "/dev/ttyAMA0", "/dev/ttyS0",   "/dev/ttyS1",
                                            "/dev/ttyS2",   "/dev/ttyS10",  "/dev/ttyS31"};
    // A fixed seed gives the same shuffles on every run with the same library, so a failing order
    // can be reproduced.
    std::mt19937 shuffler(6418);
    for (int round = 0; round < 20; ++round) {
        auto paths = expected;
        std::shuffle(paths.begin(), paths.end(), shuffler);
        SortComDevices(paths);
        EXPECT_EQ(paths, expected);
    }
}

TEST(SortComDevicesTest, NumbersCompareByValueWhereverTheyStand) {
    // 9 and 09 are equal by value, so the text after the number decides and 9x precedes 09y. A
    // plain text comparison would put 09y first and 10x before 9x.
    std::vector<std::string> paths{"/dev/serial10x", "/dev/serial9x", "/dev/serial09y",
                                   "/dev/serial"};
    SortComDevices(paths);
    EXPECT_EQ(paths, (std::vector<std::string>{"/dev/serial", "/dev/serial9x", "/dev/serial09y",
                                               "/dev/serial10x"}));
}

}  // namespace
}  // namespace zek::serial

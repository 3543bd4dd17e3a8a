// The built logger as a user runs it: a child process with no display, its device a
// pseudo-terminal (the test's own, or the emulator), its journal in a scratch folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/emulator_process.h"
#include "emulator/thermometer_record.h"
#include "logger/logger_records.h"
#include "support/child_process.h"
#include "support/pty_number_hold.h"
#include "support/pty_pair.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zek::test::ChildProcess;
using zek::test::ExitedCleanly;
using zek::test::Record;

using zek::test::kEventLimit;
using zek::test::kGlance;
using zek::test::kStopLimit;

class LoggerProcess : public ChildProcess {
public:
    explicit LoggerProcess(const std::vector<std::string>& arguments)
        : ChildProcess(ZEK_LOGGER_PATH, arguments, Stderr::kMerge) {}

    // Waits for an event line holding `part`; every line read on the way is kept.
    bool WaitForLine(const std::string& part) {
        while (auto line = NextLine(kEventLimit)) {
            lines_.push_back(*line);
            if (line->find(part) != std::string::npos) return true;
        }
        return false;
    }
    bool Said(const std::string& part) {
        for (const std::string& line : lines_) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::vector<std::string> lines_;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesEndingIn(const fs::path& folder, const std::string& ending) {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > ending.size() && name.rfind(ending) == name.size() - ending.size()) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Every session journal of the folder, oldest first, one after the other.
std::string AllJournals(const fs::path& folder) {
    std::string text;
    for (const fs::path& file : FilesEndingIn(folder, ".txt")) text += ReadFile(file);
    return text;
}

// Waits until the journals hold at least `size` bytes.
bool WaitForJournalSize(const fs::path& folder, std::size_t size) {
    const auto deadline = std::chrono::steady_clock::now() + kEventLimit;
    while (AllJournals(folder).size() < size) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kGlance);
    }
    return true;
}

// The record numbers of a journal, in order.
std::vector<int> RecordNumbers(const std::string& journal) {
    std::vector<int> numbers;
    static const std::regex number("N:(\\d+);");
    for (auto it = std::sregex_iterator(journal.begin(), journal.end(), number);
         it != std::sregex_iterator(); ++it) {
        numbers.push_back(std::stoi((*it)[1]));
    }
    return numbers;
}

// The measurement file bytes of a record: each field followed by ';'.
std::string FileText(const zek::emu::RecordContent& content) {
    std::string text;
    for (const std::string& field : zek::emu::FormatFields(content)) text += field + ';';
    return text;
}

class LoggerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        // As on a computer without a screen.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("ZEK6418_PORTS");
    }
    fs::path Journal() const { return scratch_.path() / "sesje"; }

    zek::test::ScratchFolder scratch_;
};

// The records the device sends, in pieces that cut across records, reach the journal and the
// --output file exactly as the window would journal them; an existing output file is
// continued, and the session is marked ended at the stop.
TEST_F(LoggerTest, RecordsReachTheJournalAndTheOutputFileByteForByte) {
    zek::test::PtyPair device;
    ASSERT_TRUE(device.ok());
    const fs::path output = scratch_.path() / "pomiary.txt";
    const std::string earlier = FileText(Record(1000));
    std::ofstream(output, std::ios::binary) << earlier;

    LoggerProcess logger({"--port", device.slavePath(), "--journal-dir", Journal().string(),
                          "--output", output.string()});
    ASSERT_TRUE(logger.WaitForLine("port otwarty"));

    // The line's bytes, and after each record how far the line and the journal have come.
    std::string line;
    std::string expected;
    std::vector<std::pair<std::size_t, std::size_t>> recordEnds;
    for (std::uint64_t sequence = 1; sequence <= 40; ++sequence) {
        line += zek::emu::FormatRecord(Record(sequence));
        expected += FileText(Record(sequence));
        recordEnds.emplace_back(line.size(), expected.size());
    }
    // Odd pieces: records arrive split and several at once. A pseudo-terminal delivers
    // faster than the thermometer's line, so the test lets the journal catch up after every
    // few hundred bytes (half a second of the line's rate fills the receive ring).
    constexpr std::size_t kPiece = 37;
    constexpr std::size_t kPiecesPerBurst = 8;
    for (std::size_t at = 0; at < line.size();) {
        for (std::size_t piece = 0; piece < kPiecesPerBurst && at < line.size(); ++piece) {
            ASSERT_TRUE(device.Send(line.substr(at, kPiece)));
            at += kPiece;
        }
        std::size_t journaled = 0;
        for (const auto& [lineEnd, fileEnd] : recordEnds) {
            if (lineEnd <= at) journaled = fileEnd;
        }
        ASSERT_TRUE(WaitForJournalSize(Journal(), journaled));
    }
    ASSERT_TRUE(WaitForJournalSize(Journal(), expected.size()));
    EXPECT_TRUE(ExitedCleanly(logger.Stop(SIGTERM, kStopLimit)));

    EXPECT_EQ(AllJournals(Journal()), expected);
    EXPECT_EQ(FilesEndingIn(Journal(), ".zakonczona").size(), 1u);
    EXPECT_EQ(ReadFile(output), earlier + expected);
}

TEST_F(LoggerTest, ANewOutputFileGetsTheUsualModeUnderTheUmask) {
    zek::test::PtyPair device;
    ASSERT_TRUE(device.ok());
    const fs::path output = scratch_.path() / "nowy.txt";
    const mode_t before = ::umask(027);
    LoggerProcess logger({"--port", device.slavePath(), "--journal-dir", Journal().string(),
                          "--output", output.string()});
    ::umask(before);
    ASSERT_TRUE(logger.WaitForLine("port otwarty"));
    struct stat info {};
    ASSERT_EQ(::stat(output.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// With --interval the logger asks a device that does not send by itself, again and again.
TEST_F(LoggerTest, AsksForAMeasurementAtTheInterval) {
    zek::test::PtyPair device;
    ASSERT_TRUE(device.ok());
    LoggerProcess logger({"--port", device.slavePath(), "--journal-dir", Journal().string(),
                          "--interval", "1"});
    ASSERT_TRUE(logger.WaitForLine("port otwarty"));
    const std::string trigger(">T\0", 3);
    constexpr int kLimitMs = 20000;
    EXPECT_EQ(device.Receive(trigger.size(), kLimitMs), trigger);
    EXPECT_EQ(device.Receive(trigger.size(), kLimitMs), trigger);
}

// Each stop signal closes the session as a normal end does and gives the port its settings
// back, with exit status 0.
class LoggerStopTest : public LoggerTest, public testing::WithParamInterface<int> {};

TEST_P(LoggerStopTest, EndsTheSessionAndRestoresThePort) {
    zek::test::PtyPair device;
    ASSERT_TRUE(device.ok());
    // The test's own view of the terminal, kept open across the logger's use of it.
    const int watched = ::open(device.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(watched, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(watched, &before), 0);

    LoggerProcess logger({"--port", device.slavePath(), "--journal-dir", Journal().string()});
    ASSERT_TRUE(logger.WaitForLine("port otwarty"));
    const std::string record = FileText(Record(1));
    ASSERT_TRUE(device.Send(zek::emu::FormatRecord(Record(1))));
    ASSERT_TRUE(WaitForJournalSize(Journal(), record.size()));

    logger.Signal(GetParam());
    EXPECT_TRUE(logger.WaitForLine(std::string("koniec pracy na sygnał SIG") + sigabbrev_np(GetParam())));
    EXPECT_TRUE(ExitedCleanly(logger.WaitForExit(kStopLimit)));

    EXPECT_EQ(AllJournals(Journal()), record);
    EXPECT_EQ(FilesEndingIn(Journal(), ".zakonczona").size(), 1u);
    termios after{};
    ASSERT_EQ(::tcgetattr(watched, &after), 0);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
    ::close(watched);
}

INSTANTIATE_TEST_SUITE_P(Signals, LoggerStopTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& param) {
                             return std::string("SIG") + sigabbrev_np(param.param);
                         });

// The device vanishes and comes back under the same link: the logger keeps running, resumes
// by itself and keeps every record the device sent, whether it was named with --port or
// found by the search.
struct VanishCase {
    const char* name;
    bool namedPort;
};

class LoggerVanishTest : public LoggerTest, public testing::WithParamInterface<VanishCase> {};

TEST_P(LoggerVanishTest, ResumesWithEveryRecordKept) {
    constexpr int kBeforeVanish = 12;
    constexpr int kRecordsWanted = 30;
    const fs::path link = scratch_.path() / "termometr";
    zek::test::EmulatorProcess emulator({"--interval", "50", "--vanish-after",
                                         std::to_string(kBeforeVanish), "--return-after", "700",
                                         "--link", link.string()});
    const std::optional<std::string> announced = emulator.NextLine(kEventLimit);
    ASSERT_TRUE(announced);
    // The logger reopens the link, which names the vanished device until the return.
    ASSERT_TRUE(zek::test::HoldPtyNumber(*announced));

    std::vector<std::string> arguments{"--journal-dir", Journal().string()};
    if (GetParam().namedPort) {
        arguments.insert(arguments.end(), {"--port", link.string()});
    } else {
        ::setenv("ZEK6418_PORTS", link.c_str(), 1);
    }
    LoggerProcess logger(arguments);
    ASSERT_TRUE(logger.WaitForLine("utracono urządzenie"));
    ASSERT_TRUE(logger.WaitForLine("znów dostępne"));
    // Enough records after the return to see that none went missing around it.
    const std::size_t recordSize = FileText(Record(1)).size();
    ASSERT_TRUE(WaitForJournalSize(Journal(), kRecordsWanted * recordSize));
    EXPECT_TRUE(ExitedCleanly(logger.Stop(SIGTERM, kStopLimit)));

    const std::vector<int> numbers = RecordNumbers(AllJournals(Journal()));
    ASSERT_GE(numbers.size(), static_cast<std::size_t>(kRecordsWanted));
    // With --port nothing is missed at all. A search starts measuring after its probe, so
    // the first records may go by; the ones around the vanish may not.
    const int first = numbers.front();
    if (GetParam().namedPort) {
        EXPECT_EQ(first, 1);
    } else {
        EXPECT_LT(first, kBeforeVanish);
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_EQ(numbers[i], first + static_cast<int>(i)) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, LoggerVanishTest,
                         testing::Values(VanishCase{"NamedPort", true},
                                         VanishCase{"FoundBySearch", false}),
                         [](const testing::TestParamInfo<VanishCase>& param) {
                             return std::string(param.param.name);
                         });

// The limits of the settings file watched: a probe past its limit is said at once as one line
// and in the session's events file; a sensor with dashes and a device gone silent give "brak
// danych". Each event once.
TEST_F(LoggerTest, AlarmsAreLoggedAndWrittenToTheEventsFile) {
    const fs::path settings = scratch_.path() / "ustawienia.conf";
    // A bad line is said with its number and leaves the rest of the file in force.
    std::ofstream(settings) << "[sensor3]\nname=Piec\nhigh=8.0\n[sensor5]\nlow=1.0\n"
                               "[sensor4]\nlow=5,0\n";
    const fs::path link = scratch_.path() / "termometr";
    zek::test::EmulatorProcess emulator({"--interval", "100", "--profile", ",,const:9.4",
                                         "--no-number", "5", "--link", link.string()});
    ASSERT_TRUE(emulator.NextLine(kEventLimit));

    LoggerProcess logger({"--port", link.string(), "--journal-dir", Journal().string(),
                          "--config", settings.string()});
    ASSERT_TRUE(logger.WaitForLine("alarm T3 Piec: powyżej, 9.4 °C, granica 8.0 °C, rekord N:"));
    ASSERT_TRUE(logger.WaitForLine("alarm T5: brak danych, rekord N:"));
    EXPECT_TRUE(logger.Said("progi alarmu T3 Piec: górna granica 8.0 °C"));
    EXPECT_TRUE(logger.Said(", wiersz 7: wartość nie jest liczbą z dozwolonego zakresu"));
    // The device unplugged: nothing comes, and after the silence every watched sensor has no
    // data. The over alarm stays on: only a number can end it.
    ASSERT_TRUE(emulator.Stop(SIGTERM, kStopLimit));
    ASSERT_TRUE(logger.WaitForLine("alarm T3 Piec: brak danych"));
    EXPECT_TRUE(ExitedCleanly(logger.Stop(SIGTERM, kStopLimit)));
    EXPECT_FALSE(logger.Said("koniec alarmu"));

    const std::vector<fs::path> eventFiles = FilesEndingIn(Journal(), ".zdarzenia.csv");
    ASSERT_EQ(eventFiles.size(), 1u);
    const std::vector<fs::path> journals = FilesEndingIn(Journal(), ".txt");
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(eventFiles[0].string(),
              journals[0].string().substr(0, journals[0].string().size() - 4) + ".zdarzenia.csv");
    const std::string events = ReadFile(eventFiles[0]);
    const std::string time = "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}";
    const std::regex expected(
        "\xEF\xBB\xBF" "czas;numer;czujnik;nazwa;zdarzenie;wartość \\[°C\\];granica \\[°C\\]\r\n" +
        time + ";(\\d+);T3;\"Piec\";powyżej;9,4;8,0\r\n" +
        time + ";(\\d+);T5;;brak danych;;\r\n" +
        time + ";;T3;\"Piec\";brak danych;;\r\n");
    std::smatch found;
    ASSERT_TRUE(std::regex_match(events, found, expected)) << events;
    EXPECT_EQ(found[1], found[2]) << "both from the first record";
}

// A service manager's notify socket: READY=1 while no device is there yet, the watchdog kept
// alive meanwhile, STOPPING=1 at the stop.
TEST_F(LoggerTest, TellsTheServiceManagerItIsReadyAndAlive) {
    const fs::path socketPath = scratch_.path() / "notify";
    const int listener = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::setenv("NOTIFY_SOCKET", socketPath.c_str(), 1);
    ::setenv("WATCHDOG_USEC", "200000", 1);

    const auto nextMessage = [&]() -> std::string {
        pollfd ready{listener, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kEventLimit).count())) != 1) {
            return {};
        }
        char buffer[256];
        const ssize_t n = ::recv(listener, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    };
    // A device that is not plugged in.
    LoggerProcess logger({"--port", (scratch_.path() / "brak").string(), "--journal-dir",
                          Journal().string()});
    ::unsetenv("NOTIFY_SOCKET");
    ::unsetenv("WATCHDOG_USEC");
    EXPECT_EQ(nextMessage(), "READY=1");
    EXPECT_EQ(nextMessage(), "WATCHDOG=1");
    EXPECT_EQ(nextMessage(), "WATCHDOG=1");
    EXPECT_TRUE(ExitedCleanly(logger.Stop(SIGTERM, kStopLimit)));
    bool stopping = false;
    for (std::string message = nextMessage(); !message.empty(); message = nextMessage()) {
        if (message == "STOPPING=1") {
            stopping = true;
            break;
        }
        EXPECT_EQ(message, "WATCHDOG=1");
    }
    EXPECT_TRUE(stopping);
    ::close(listener);
}

// What the command line refuses never starts the logger: exit status 2, nothing on the
// standard output (the help goes to the standard error).
struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
};

class LoggerRefusesTest : public LoggerTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(LoggerRefusesTest, WithExitStatusTwo) {
    ChildProcess logger(ZEK_LOGGER_PATH, GetParam().arguments, ChildProcess::Stderr::kDiscard);
    const std::optional<int> status = logger.WaitForExit(kStopLimit);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
    EXPECT_FALSE(logger.NextLine(kGlance));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, LoggerRefusesTest,
    testing::Values(RefusedCase{"UnknownOption", {"--verbose"}},
                    RefusedCase{"ShortUnknownOption", {"-x"}},
                    RefusedCase{"UnexpectedArgument", {"/dev/ttyUSB0"}},
                    RefusedCase{"MissingValue", {"--port"}},
                    RefusedCase{"EmptyValue", {"--journal-dir="}},
                    RefusedCase{"IntervalZero", {"--interval", "0"}},
                    RefusedCase{"IntervalNotANumber", {"--interval", "5s"}},
                    RefusedCase{"IntervalTooLong", {"--interval", "86401"}}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

TEST_F(LoggerTest, AnswersHelpAndVersionOnTheStandardOutput) {
    ChildProcess help(ZEK_LOGGER_PATH, {"--help"});
    EXPECT_EQ(help.NextLine(kEventLimit), "Użycie: zek6418-logger [OPCJA]...");
    EXPECT_TRUE(ExitedCleanly(help.WaitForExit(kStopLimit)));
    ChildProcess version(ZEK_LOGGER_PATH, {"--version"});
    EXPECT_EQ(version.NextLine(kEventLimit), "zek6418-logger " ZEK_EXPECTED_VERSION);
    EXPECT_TRUE(ExitedCleanly(version.WaitForExit(kStopLimit)));
}

// A journal folder that cannot be used is said at once and the logger ends with status 1, so
// the service manager sees the failure (and restarts it later).
TEST_F(LoggerTest, AnUnusableJournalFolderEndsTheLoggerWithStatusOne) {
    const fs::path notAFolder = scratch_.path() / "plik";
    std::ofstream(notAFolder) << "x";
    LoggerProcess logger({"--port", (scratch_.path() / "brak").string(), "--journal-dir",
                          notAFolder.string()});
    EXPECT_TRUE(logger.WaitForLine("nie można użyć folderu dziennika sesji"));
    const std::optional<int> status = logger.WaitForExit(kStopLimit);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
}

// A journal folder others may write to is refused as the window refuses it, with the reason.
TEST_F(LoggerTest, AJournalFolderOthersMayWriteToEndsTheLoggerWithStatusOne) {
    const fs::path shared = scratch_.path() / "wspolny";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    LoggerProcess logger({"--port", (scratch_.path() / "brak").string(), "--journal-dir",
                          shared.string()});
    EXPECT_TRUE(logger.WaitForLine("Do katalogu mogą zapisywać inni użytkownicy."));
    const std::optional<int> status = logger.WaitForExit(kStopLimit);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
}

}  // namespace

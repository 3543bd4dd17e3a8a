// Journeys of the session journal: the program killed while measuring and started again, a
// normal close, a session longer than the table, and a disk that cannot take the journal.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/modalhook.h>

#include "emulator_device.h"
#include "gui/dialog_expectations.h"
#include "journey_fixture.h"
#include "measure/journal_file.h"
#include "measure/measurement_file.h"
#include "record_oracle.h"
#include "support/scoped_ports.h"
#include "support/scratch_folder.h"
#include "table_rows.h"

extern char** environ;

namespace {

using namespace zek::test;
using zek::program::state;
namespace measure = zek::measure;

constexpr const char* kProfile =
    "sine:20:10:97,ramp:-5:0.05,noise:15:3,sine:0:9.5:31:7,const:-0.04,ramp:30:-0.05,"
    "sine:10:5:200,noise:-20:0.5";
constexpr const char* kRecoveryQuestion =
    "Poprzednia sesja pomiarowa nie została zakończona.\nWczytać jej pomiary do tabeli?";
constexpr const char* kWarningStart = "Nie można zapisywać dziennika sesji pomiarowej:\n";
constexpr const char* kWarningEnd = "\nPomiary są nadal zbierane w tabeli; zapisz je ręcznie.";
// The record processing's period: a row stored this long ago must be in the journal.
constexpr std::chrono::milliseconds kTick{50};

// The built program as a child process, with the test's environment and a few values of its
// own. It is killed and reaped when this object goes, whatever happened in the test.
class ProgramProcess {
public:
    explicit ProgramProcess(const std::map<std::string, std::string>& variables) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (variables.count(text.substr(0, text.find('='))) == 0) environment.push_back(text);
        }
        for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& text : environment) envp.push_back(text.data());
        envp.push_back(nullptr);
        std::string path = ZEK_PROGRAM_PATH;
        char* argv[] = {path.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramProcess() { Kill(); }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool ok() const { return pid_ > 0; }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// The rows a measurement text loads as.
std::vector<Row> RowsOf(std::string_view text) {
    measure::MeasurementTable table;
    measure::LoadMeasurementText(text, table, {});
    std::vector<Row> rows(table.RowCount());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < measure::kColumns; ++c) rows[r][c] = table.Cell(r, c);
    }
    return rows;
}

// Rows of records sent one after another: the first may be the tail of a record the link
// came up in the middle of.
void ExpectConsecutiveRecords(const RecordOracle& oracle, const std::vector<Row>& rows,
                              std::chrono::seconds latest) {
    ASSERT_FALSE(rows.empty());
    std::size_t first = 0;
    if (!SequenceOf(rows[0])) {
        ASSERT_GE(rows.size(), 2u);
        const std::optional<std::uint64_t> next = SequenceOf(rows[1]);
        ASSERT_TRUE(next);
        EXPECT_TRUE(oracle.IsRecordTail(rows[0], *next - 1));
        first = 1;
    }
    const std::optional<std::uint64_t> start = SequenceOf(rows[first]);
    ASSERT_TRUE(start);
    std::chrono::seconds earliest{0};
    for (std::size_t r = first; r < rows.size(); ++r) {
        EXPECT_TRUE(oracle.IsRecord(rows[r], *start + (r - first), earliest, latest)) << "row " << r;
    }
}

// A modal dialog where none belongs fails the test instead of waiting for a person.
class NoDialogExpected : public wxModalDialogHook {
public:
    NoDialogExpected() { Register(); }

protected:
    int Enter(wxDialog* dialog) override {
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle().utf8_str();
        return wxID_CANCEL;
    }
};

// The journal's warning: the path lies in `folder`; the reason is the system's.
class ExpectJournalWarning : public wxExpectModalBase<wxMessageDialog, ExpectJournalWarning> {
public:
    explicit ExpectJournalWarning(std::string folder) : folder_(std::move(folder)) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        const std::string message = dialog->GetMessage().utf8_string();
        const std::string start = kWarningStart + folder_;
        EXPECT_EQ(message.compare(0, start.size(), start), 0) << message;
        const std::string end = kWarningEnd;
        EXPECT_TRUE(message.size() > end.size() &&
                    message.compare(message.size() - end.size(), end.size(), end) == 0)
            << message;
        EXPECT_EQ(dialog->GetTitle(), "Uwaga");
        return wxID_OK;
    }

private:
    std::string folder_;
};

std::vector<std::string> StreamOptions(const RecordOracle& oracle) {
    std::vector<std::string> options = oracle.EmulatorOptions();
    options.insert(options.end(), {"--interval", "100"});
    return options;
}

// The emulator streaming ten records a second, named to the program through ZEK6418_PORTS.
struct StreamingThermometer {
    testing::AssertionResult ok() const {
        if (!oracle.ok()) return oracle.ok();
        if (!device.ok()) return testing::AssertionFailure() << "the emulator did not start";
        return testing::AssertionSuccess();
    }

    RecordOracle oracle{kProfile};
    EmulatorDevice device{StreamOptions(oracle)};
    ScopedPorts ports{device.path()};
};

class SessionJournalJourney : public Journey {
protected:
    // The program is started by each test, once its journal folder is ready.
    void SetUp() override {
        if (const char* old = std::getenv(measure::kJournalDirVariable)) previousDir_ = old;
        SetJournalDir(journals_.path().string());
    }
    void TearDown() override {
        Journey::TearDown();
        if (previousDir_) SetJournalDir(*previousDir_);
    }

    static void SetJournalDir(const std::string& folder) {
        setenv(measure::kJournalDirVariable, folder.c_str(), 1);
    }

    // The main window of a new start, shown and activated.
    void StartProgram() {
        ForgetTimers();
        Journey::SetUp();
    }
    // A start whose offer loads `rows` rows.
    void StartAndRecover(std::size_t rows) {
        StartProgram();
        EXPECT_TRUE(PumpUntil([rows] { return state().table.RowCount() == rows; }, kWaitLimit));
    }
    // The user streams records until the table holds `rows`, and a little longer.
    void Measure(std::size_t rows) {
        ASSERT_TRUE(SearchFinds("COM1  OK"));
        ASSERT_TRUE(WaitForRows(rows, 2 * kWaitLimit));
        PumpFor(kQuietWindow);
    }

    std::string JournalFolder() const { return journals_.path().string(); }
    std::vector<measure::SessionEntry> Sessions() const {
        return measure::ListSessions(JournalFolder());
    }
    ScratchFolder journals_;

private:
    std::optional<std::string> previousDir_;
};

TEST_F(SessionJournalJourney, AKilledProgramsRunIsOnDiskAndOfferedBackAtTheNextStart) {
    const StreamingThermometer stream;
    ASSERT_TRUE(stream.ok());
    ProgramProcess program({{"ZEK6418_PORTS", stream.device.path()},
                            {"ZEK6418_SEARCH_ON_START", "1"},
                            {measure::kJournalDirVariable, JournalFolder()},
                            {"GSETTINGS_BACKEND", "memory"}});
    ASSERT_TRUE(program.ok());

    // The program measures on its own; the test watches its journal grow.
    constexpr std::size_t kRowsBeforeKill = 20;
    std::string journal;
    const auto deadline = Clock::now() + 4 * kWaitLimit;
    while (Clock::now() < deadline) {
        const std::vector<measure::SessionEntry> sessions = Sessions();
        if (sessions.size() == 1) {
            journal = sessions[0].path;
            if (measure::LastClosedRows(ReadFileBytes(journal), kRowsBeforeKill).rowsInText >=
                kRowsBeforeKill)
                break;
        }
        std::this_thread::sleep_for(kTick);
    }
    program.Kill();
    ASSERT_FALSE(journal.empty()) << "no journal appeared";

    const std::string bytes = ReadFileBytes(journal);
    const measure::ClosedRows closed =
        measure::LastClosedRows(bytes, std::numeric_limits<std::size_t>::max());
    const std::vector<Row> rows = RowsOf(closed.text);
    ASSERT_GE(rows.size(), kRowsBeforeKill) << "rows on disk before the kill were lost";
    ExpectConsecutiveRecords(stream.oracle, rows, stream.device.LatestRecordTime());
    EXPECT_TRUE(FileText(rows) == closed.text) << "the journal holds the rows byte for byte";
    Report("rows_journaled_before_kill", static_cast<long long>(rows.size()));

    // A kill in the middle of a write leaves part of a row at the end.
    {
        std::ofstream torn(journal, std::ios::binary | std::ios::app);
        torn << FileText({rows.back()}).substr(0, 40);
    }
    EXPECT_EQ(measure::UnofferedCutOffSession(JournalFolder()), journal);
    wxTEST_DIALOG(StartAndRecover(rows.size()),
                  ExpectMessage(wxID_YES, kRecoveryQuestion, "Pytanie"));
    EXPECT_EQ(TableRows(), rows) << "the table the killed program had";
    EXPECT_TRUE(measure::SerializeTable(state().table) == closed.text);
    EXPECT_FALSE(measure::UnofferedCutOffSession(JournalFolder())) << "asked once";
}

TEST_F(SessionJournalJourney, EveryRowIsOnDiskWithinATickAndACloseLeavesNothingToOffer) {
    const StreamingThermometer stream;
    ASSERT_TRUE(stream.ok());
    StartProgram();
    Measure(5);

    ASSERT_EQ(Sessions().size(), 1u);
    const std::string journal = Sessions()[0].path;
    for (int look = 0; look < 5; ++look) {
        // The session began with the search, in an empty table: the journal is the table.
        const std::string stored = measure::SerializeTable(state().table);
        // No event is handled meanwhile, so no row is added: one tick for the disk.
        std::this_thread::sleep_for(kTick);
        EXPECT_TRUE(ReadFileBytes(journal) == stored)
            << "look " << look << ": " << state().table.RowCount() << " rows stored";
        PumpFor(std::chrono::milliseconds(230));
    }

    frame->Close();
    frame = nullptr;  // the close destroys it
    ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    ASSERT_EQ(Sessions().size(), 1u);
    EXPECT_EQ(Sessions()[0].state, measure::SessionState::Finished);
    EXPECT_TRUE(ReadFileBytes(journal) == measure::SerializeTable(state().table));

    NoDialogExpected noQuestion;
    StartProgram();
    PumpFor(kQuietWindow);
    EXPECT_EQ(state().table.RowCount(), 0u);
}

TEST_F(SessionJournalJourney, ASessionLongerThanTheTableGivesItsNewestRows) {
    constexpr std::size_t kRows = 70000;
    std::string text;
    for (std::size_t n = 1; n <= kRows; ++n) {
        text += "N:" + std::to_string(n) + ";Time:0;";
        for (int sensor = 1; sensor <= 8; ++sensor) {
            text += "T" + std::to_string(sensor) + "=+ " + std::to_string(n % 90) + ".5'C;";
        }
    }
    {
        std::ofstream(journals_.path() / "sesja-2026-01-02_03-04-05.txt", std::ios::binary)
            << text;
    }
    wxTEST_DIALOG(StartAndRecover(65534),
                  ExpectMessage(wxID_YES, kRecoveryQuestion, "Pytanie"),
                  ExpectMessage(wxID_OK,
                                "Sesja zawiera więcej pomiarów, niż mieści tabela. "
                                "Wczytano ostatnie 65534 wierszy.",
                                "Informacja"));
    const std::vector<Row> rows = TableRows();
    ASSERT_EQ(rows.size(), 65534u);
    EXPECT_EQ(rows.front()[0], "N:" + std::to_string(kRows - 65534 + 1));
    EXPECT_EQ(rows.back()[0], "N:" + std::to_string(kRows));
    EXPECT_TRUE(measure::SerializeTable(state().table) ==
                measure::LastClosedRows(text, 65534).text);
}

// A small file system of the test's own; needs the right to mount (root in CI).
class TestMount {
public:
    TestMount(const std::string& at, const char* options, unsigned long flags) : at_(at) {
        std::filesystem::create_directory(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", flags, options) == 0;
        error_ = errno;
    }
    ~TestMount() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    int error() const { return error_; }

private:
    std::string at_;
    bool mounted_ = false;
    int error_ = 0;
};

struct DiskFault {
    const char* name;
    const char* options;
    unsigned long flags;
    bool fill;
};

class JournalDiskFaults : public SessionJournalJourney,
                          public testing::WithParamInterface<DiskFault> {};

TEST_P(JournalDiskFaults, OneWarningAndEveryRecordStillInTheTable) {
    const std::string folder = (journals_.path() / "disk").string();
    TestMount disk(folder, GetParam().options, GetParam().flags);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(disk.error());
    if (GetParam().fill) {
        std::ofstream filler(folder + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    SetJournalDir(folder);
    const StreamingThermometer stream;
    ASSERT_TRUE(stream.ok());
    StartProgram();

    // Any second box would be one the test does not expect.
    wxTEST_DIALOG(Measure(15), ExpectJournalWarning(folder));
    EXPECT_TRUE(Responds());
    const std::vector<Row> rows = TableRows();
    ExpectConsecutiveRecords(stream.oracle, rows, stream.device.LatestRecordTime());
    Report("rows_in_table", static_cast<long long>(rows.size()));
    frame->Close();
    frame = nullptr;
    ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
}

const DiskFault kDiskFaults[] = {
    {"FullDisk", "size=64k", 0, true},
    {"ReadOnlyFolder", "size=64k", MS_RDONLY, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, JournalDiskFaults, testing::ValuesIn(kDiskFaults),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace

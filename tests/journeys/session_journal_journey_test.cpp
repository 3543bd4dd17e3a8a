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
#include "gui/session_offer_bar.h"
#include "journey_fixture.h"
#include "measure/journal_file.h"
#include "measure/measurement_file.h"
#include "measure/polish_plural.h"
#include "support/test_user.h"
#include "ui/control_ids.h"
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
constexpr const char* kLoadQuestion =
    "Odczyt pliku spowoduje przerwanie bieżących pomiarów\n"
    "i usunięcie dotychczasowych wyników. Czy kontynuować?";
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
    // A start that offers a cut-off session in its bar, reading `offer`.
    void StartAndSeeOffer(const std::string& offer) {
        StartProgram();
        EXPECT_TRUE(PumpUntil([this] { return !OfferBarText(frame).empty(); }, kWaitLimit));
        EXPECT_EQ(OfferBarText(frame), offer);
    }
    void StartAndMeasure(std::size_t rows) {
        StartProgram();
        Measure(rows);
    }
    // "Wczytaj" in the bar, which then loads `rows` rows.
    void AcceptOffer(std::size_t rows) {
        AnswerOfferBar(frame, zek::ui::kOfferLoadSession);
        EXPECT_TRUE(PumpUntil([rows] { return state().table.RowCount() == rows; }, kWaitLimit));
    }
    // The bytes the open session's journal holds once everything handed over is written.
    static std::string WrittenJournal(const std::string& path) {
        EXPECT_TRUE(state().journal.WaitUntilWritten(kWaitLimit));
        return ReadFileBytes(path);
    }
    // The user streams records until the table holds `rows`, and a little longer.
    void Measure(std::size_t rows) {
        ASSERT_TRUE(SearchFinds("COM1  OK"));
        ASSERT_TRUE(WaitForRows(rows, 2 * kWaitLimit));
        PumpFor(kQuietWindow);
    }

    std::string JournalFolder() const { return journals_.path().string(); }
    // The environment of the built program that searches at its start, finds `stream` and
    // journals into this test's folder.
    std::map<std::string, std::string> MeasuringProgram(const StreamingThermometer& stream) const {
        return {{"ZEK6418_PORTS", stream.device.path()},
                {"ZEK6418_SEARCH_ON_START", "1"},
                {measure::kJournalDirVariable, JournalFolder()},
                {"GSETTINGS_BACKEND", "memory"}};
    }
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
    ProgramProcess program(MeasuringProgram(stream));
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
    EXPECT_EQ(measure::UnofferedCutOffSessions(JournalFolder()), std::vector<std::string>{journal});
    StartAndSeeOffer("Poprzednia sesja pomiarowa (" + measure::SessionStartText(journal) + ", " +
                     std::to_string(rows.size()) + " " +
                     measure::PolishPlural(rows.size(), "pomiar", "pomiary", "pomiarów") +
                     ") nie została zakończona.");
    AcceptOffer(rows.size());
    EXPECT_EQ(TableRows(), rows) << "the table the killed program had";
    EXPECT_TRUE(measure::SerializeTable(state().table) == closed.text);
    // The recovered session goes on in a journal of its own, which the writer thread makes
    // and then locks: only once it is written is it told from a cut-off one.
    ASSERT_TRUE(state().journal.WaitUntilWritten(kWaitLimit));
    EXPECT_TRUE(measure::UnofferedCutOffSessions(JournalFolder()).empty()) << "asked once";
    EXPECT_TRUE(OfferBarText(frame).empty());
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
    StartAndSeeOffer(
        "Poprzednia sesja pomiarowa (02.01.2026 03:04:05, 70000 pomiarów) nie została "
        "zakończona.");
    wxTEST_DIALOG(AcceptOffer(65534),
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

// A cut-off session of `rows` synthetic rows, named as begun at 2026-01-02 03:04:05.
std::string PlantCutOffSession(const std::filesystem::path& folder, std::size_t rows) {
    std::string text;
    for (std::size_t n = 1; n <= rows; ++n) {
        text += "N:" + std::to_string(n) + ";Time:0;";
        for (int sensor = 1; sensor <= 8; ++sensor) {
            text += "T" + std::to_string(sensor) + "=+ " + std::to_string(n % 90) + ".5'C;";
        }
    }
    std::ofstream(folder / "sesja-2026-01-02_03-04-05.txt", std::ios::binary) << text;
    return text;
}

// A search again (the plug tool) goes on with the table's session: the journal holds every
// row the table does, so a crash gives back the whole table.
TEST_F(SessionJournalJourney, ASearchAgainGoesOnWithTheSessionOfTheTable) {
    const StreamingThermometer stream;
    ASSERT_TRUE(stream.ok());
    StartProgram();
    Measure(5);
    const std::size_t beforeSearch = state().table.RowCount();
    Measure(beforeSearch + 5);

    ASSERT_EQ(Sessions().size(), 1u) << "the search began a second session";
    const std::string table = measure::SerializeTable(state().table);
    EXPECT_TRUE(WrittenJournal(Sessions()[0].path) == table)
        << state().table.RowCount() << " rows in the table";
}

// After a restart with a cut-off session, measuring starts beside the offer; "Wczytaj" asks
// as a load does, and the rows taken back begin a session the next rows join.
TEST_F(SessionJournalJourney, TheOfferWaitsBesideMeasuringAndARecoveredSessionGoesOn) {
    const std::string planted = PlantCutOffSession(journals_.path(), 3);
    const StreamingThermometer stream;
    ASSERT_TRUE(stream.ok());
    StartAndSeeOffer("Poprzednia sesja pomiarowa (02.01.2026 03:04:05, 3 pomiary) nie została "
                     "zakończona.");
    Measure(5);  // the offer keeps nothing from measuring
    EXPECT_FALSE(OfferBarText(frame).empty());

    wxTEST_DIALOG(AcceptOffer(3), ExpectMessage(wxID_YES, kLoadQuestion, "Pytanie"));
    EXPECT_TRUE(measure::SerializeTable(state().table) == planted);
    EXPECT_EQ(state().link.linkActive.load(), 0) << "the load's yes stops measuring";
    EXPECT_TRUE(OfferBarText(frame).empty());

    Measure(3 + 5);
    const std::string recovered = JournalFolder() + "/sesja-2026-01-02_03-04-05_2.txt";
    const std::string table = measure::SerializeTable(state().table);
    EXPECT_TRUE(WrittenJournal(recovered) == table) << "the recovered rows and the next ones";
    EXPECT_EQ(table.compare(0, planted.size(), planted), 0);
    std::map<std::string, measure::SessionState> states;
    for (const measure::SessionEntry& session : Sessions()) states[session.path] = session.state;
    EXPECT_EQ(states.size(), 3u);
    EXPECT_EQ(states[JournalFolder() + "/sesja-2026-01-02_03-04-05.txt"],
              measure::SessionState::CutOffOffered);
}

TEST_F(SessionJournalJourney, AFolderAnotherUserCanWriteFeedsNothingAndIsNotWritten) {
    const std::optional<TestUser> other = FindTestUser();
    if (!other) GTEST_SKIP() << kNoTestUserMessage;
    std::filesystem::permissions(journals_.path(), std::filesystem::perms::owner_all |
                                                       std::filesystem::perms::others_exec);
    const std::filesystem::path shared = journals_.path() / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all |
                                             std::filesystem::perms::sticky_bit);
    const auto plant = [&] {
        PlantCutOffSession(shared, 1);
        return std::filesystem::exists(shared / "sesja-2026-01-02_03-04-05.txt") ? 0 : 1;
    };
    ASSERT_EQ(RunAsUser(*other, plant), 0);
    SetJournalDir(shared.string());
    const StreamingThermometer stream;
    ASSERT_TRUE(stream.ok());

    const std::string warning =
        "Katalog dziennika sesji pomiarowych nie jest bezpieczny:\n" + shared.string() +
        "\nDo katalogu mogą zapisywać inni użytkownicy.\nDziennik jest wyłączony do końca "
        "pracy programu, a sesji z tego katalogu nie proponuje się do wczytania.";
    wxTEST_DIALOG(StartAndMeasure(10), ExpectMessage(wxID_OK, warning.c_str(), "Uwaga"));
    EXPECT_TRUE(OfferBarText(frame).empty()) << "a forged session was offered";
    EXPECT_GE(state().table.RowCount(), 10u);
    state().journal.EndSession();
    Measure(state().table.RowCount() + 3);  // a new session: still no journal, no second warning
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shared)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"sesja-2026-01-02_03-04-05.txt"});
}

// The real program after a power cut in an empty lab: nobody answers the offer, and it
// measures all the same.
TEST_F(SessionJournalJourney, ARestartedProgramMeasuresWithoutAnAnswerToTheOffer) {
    PlantCutOffSession(journals_.path(), 3);
    const StreamingThermometer stream;
    ASSERT_TRUE(stream.ok());
    ProgramProcess program(MeasuringProgram(stream));
    ASSERT_TRUE(program.ok());

    constexpr std::size_t kRows = 5;
    std::size_t journaled = 0;
    const auto deadline = Clock::now() + 4 * kWaitLimit;
    while (Clock::now() < deadline && journaled < kRows) {
        for (const measure::SessionEntry& session : Sessions()) {
            if (session.state != measure::SessionState::Running) continue;
            journaled = measure::LastClosedRows(ReadFileBytes(session.path), kRows).rowsInText;
        }
        std::this_thread::sleep_for(kTick);
    }
    EXPECT_GE(journaled, kRows) << "nothing was measured while the offer waited";
    const std::vector<measure::SessionEntry> sessions = Sessions();
    ASSERT_FALSE(sessions.empty());
    EXPECT_EQ(sessions.front().state, measure::SessionState::CutOff) << "unanswered, still offered";
    program.Kill();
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

// A tmpfs is open to everyone unless told otherwise, and such a folder is refused before it
// could fail: the test's disk is the user's alone.
const DiskFault kDiskFaults[] = {
    {"FullDisk", "size=64k,mode=0700", 0, true},
    {"ReadOnlyFolder", "size=64k,mode=0700", MS_RDONLY, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, JournalDiskFaults, testing::ValuesIn(kDiskFaults),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace

// The journal's warning waits for the user to finish with a modal dialog already open, and
// comes once per session.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "fake_thermometer.h"
#include "gui_test_support.h"
#include "measure/journal_file.h"
#include "measure/record_parser.h"
#include "message_boxes.h"
#include "program/program_state.h"
#include "support/scratch_folder.h"

namespace {

using zek::program::state;
using zek::test::PumpFor;
using zek::test::MessageBoxes;
using zek::test::PumpUntil;

// Stores records while the journal's folder path is blocked by a plain file, and checks the
// message boxes that follow. The fixture swaps the folder variable once the window is up, and
// RecordArrives plays the part of the receiving side by feeding the table first and the journal
// second. The test then moves through three stages: records under an open dialog, records after it
// closes, and a record after the session has ended.
class JournalWarning : public zek::test::MainWindowTest<> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Copied into a string because the later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(zek::measure::kJournalDirVariable)) previous_ = old;
        // A file where the journal folder should be: no session can be journaled.
        std::ofstream(scratch_.path() / "blocked") << "x";
        setenv(zek::measure::kJournalDirVariable, (scratch_.path() / "blocked").c_str(), 1);
    }
    void TearDown() override {
        // The window goes down first, then the variable is put back, since the environment is
        // shared with later tests in this process.
        MainWindowTest::TearDown();
        if (previous_) setenv(zek::measure::kJournalDirVariable, previous_->c_str(), 1);
    }

    // A record arrives at a tick, as the record processing stores and hands it over.
    static void RecordArrives(int number) {
        auto& table = state().table;
        // The journal is told how many records this text added: a count going from 2 to 3 hands
        // over 1.
        const std::uint64_t before = table.RecordsStored();
        zek::measure::ParsePending(zek::test::RecordText(number), table);
        state().journal.RecordsStored(table,
                                      static_cast<std::size_t>(table.RecordsStored() - before));
    }

    zek::test::ScratchFolder scratch_;
    std::optional<std::string> previous_;
};

TEST_F(JournalWarning, WaitsForAnOpenDialogAndComesOncePerSession) {
    MessageBoxes boxes;
    wxDialog open(frame, wxID_ANY, "Otwarte okno");
    // A value no run would produce, so the check for 0 fails if the queued call never runs.
    std::size_t shownWhileOpen = 99;
    // ShowModal blocks, so the work is queued beforehand and runs inside the dialog's own event
    // loop; EndModal then lets ShowModal return.
    open.CallAfter([&] {
        for (int n = 1; n <= 5; ++n) RecordArrives(n);
        PumpFor(std::chrono::milliseconds(300));
        shownWhileOpen = boxes.shown.size();
        open.EndModal(wxID_OK);
    });
    open.ShowModal();
    EXPECT_EQ(shownWhileOpen, 0u) << "the warning opened on top of another dialog";

    ASSERT_TRUE(PumpUntil([&] { return !boxes.shown.empty(); }));
    for (int n = 6; n <= 10; ++n) RecordArrives(n);
    PumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(boxes.shown.size(), 1u) << "one box per session, not one per record";
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(boxes.shown[0].rfind("Nie można zapisywać dziennika sesji pomiarowej:\n" +
                                       (scratch_.path() / "blocked").string(),
                                   0),
              0u)
        << boxes.shown[0];
    EXPECT_EQ(state().table.RowCount(), 10u) << "every record is in the table";

    state().journal.EndSession();
    RecordArrives(11);
    ASSERT_TRUE(PumpUntil([&] { return boxes.shown.size() == 2; })) << "the next session warns again";
}

}  // namespace

// The table commands through the toolbar: clear, save and load with their dialogs, also while
// a thermometer is sending.

#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "app/message_language.h"
#include "chart/cell_value.h"
#include "dialog_expectations.h"
#include "fake_thermometer.h"
#include "gui_test_support.h"
#include "measure/csv_export.h"
#include "measure/journal_file.h"
#include "measure/measurement_file.h"
#include "measure/record_parser.h"
#include "program/program_state.h"
#include "support/scoped_ports.h"
#include "support/scoped_tmpfs.h"
#include "support/scratch_folder.h"
#include "ui/control_ids.h"
#include "program/measurement_grid_table.h"

namespace {

using zek::program::state;
using zek::test::ClickTool;
using zek::test::ExpectMessage;
using zek::test::PumpUntil;

namespace fs = std::filesystem;

// Compared as a whole by ExpectMessage, so this must follow the program's text to the letter.
constexpr const char* kClearQuestion = "Czy usunąć z tabeli wyniki dotychczasowych pomiarów?";
constexpr const char* kLoadQuestion =
    "Odczyt pliku spowoduje przerwanie bieżących pomiarów\n"
    "i usunięcie dotychczasowych wyników. Czy kontynuować?";

// Feeds records 1 to count through the parser, as received text would come, then refreshes the
// grid, since parsing changes only the table. The numbering starts at N:00001 on each call.
void FillRows(int count) {
    for (int n = 1; n <= count; ++n) {
        zek::measure::ParsePending(zek::test::RecordText(n), state().table);
    }
    zek::program::RefreshMeasurementGrid();
}

// Binary and unconverted, so comparisons are byte for byte. A missing file gives an empty string,
// the same as an empty one.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Copies the cells row by row, so the result stays as it was while the table is later cleared and
// loaded again.
std::vector<std::string> TableCells() {
    std::vector<std::string> cells;
    const auto& table = state().table;
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        for (std::size_t col = 0; col < zek::measure::kColumns; ++col) {
            cells.emplace_back(table.Cell(row, col));
        }
    }
    return cells;
}

// A scratch folder that also names its files the way the dialogs take them.
class TempFolder : public zek::test::ScratchFolder {
public:
    wxString wx() const { return wxString::FromUTF8(path().string()); }
    wxString wx(const char* file) const { return wxString::FromUTF8((path() / file).string()); }
};

class FileCommands : public zek::test::MainWindowTest<> {
protected:
    // Saving takes two dialogs in this order, the folder and then the file. The type in the file
    // dialog stays as the program set it.
    void Save(const TempFolder& folder, const char* file) {
        wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxDirDialog>(folder.wx()),
                      zek::test::ExpectFileDialog(folder.wx(file)));
    }
    void Load(const TempFolder& folder, const char* file) {
        wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolLoad),
                      zek::test::ExpectFileDialog(folder.wx(file)));
    }
    // The refresh tool is the one that clears the table, after a question; `answer` decides
    // whether it goes through.
    void ClearTable(int answer) {
        wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolRefresh),
                      ExpectMessage(answer, kClearQuestion, "Pytanie"));
    }
};

// The program's own question boxes answer in Polish whatever the desktop's language.
class ExpectPolishQuestion : public wxExpectModalBase<wxMessageDialog, ExpectPolishQuestion> {
protected:
    // Checks only the button labels and says no, so the table keeps its rows for the rest of the
    // test.
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetYesLabel(), "Tak");
        EXPECT_EQ(dialog->GetNoLabel(), "Nie");
        return wxID_NO;
    }
};

// A dialog's title is one line.
class ExpectOneLineFolderTitle : public wxExpectModal<wxDirDialog> {
public:
    // No path is needed, because the base class types one only when the answer is OK. Cancelling
    // here also ends the save before a file dialog opens.
    ExpectOneLineFolderTitle() : wxExpectModal<wxDirDialog>(wxString(), wxID_CANCEL) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(),
                  wxString::FromUTF8("Wybór katalogu do zapisu danych pliku z buforu"));
        return wxExpectModal<wxDirDialog>::OnInvoked(dialog);
    }
};

TEST_F(FileCommands, QuestionsSayTakAndNieAndTheFolderTitleIsOneLine) {
    // One row is needed: with an empty table the save shows a message instead of the folder
    // dialog.
    FillRows(1);
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolRefresh), ExpectPolishQuestion());
    EXPECT_EQ(state().table.RowCount(), 1u);
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), ExpectOneLineFolderTitle());
}

TEST_F(FileCommands, ClearAsksFirstAndKeepsTheTableOnNo) {
    FillRows(25);
    ClearTable(wxID_NO);
    EXPECT_EQ(state().table.RowCount(), 25u);
    EXPECT_EQ(state().measurementGrid->GetNumberRows(), 25);

    ClearTable(wxID_YES);
    EXPECT_EQ(state().table.RowCount(), 0u);
    // An emptied grid does not shrink to nothing but keeps 19 blank rows, so its row count differs
    // from the table's here.
    EXPECT_EQ(state().measurementGrid->GetNumberRows(), 19);
    EXPECT_TRUE(state().measurementGrid->GetCellValue(0, 0).empty());
}

TEST_F(FileCommands, SaveClearLoadGivesTheSameTableByteForByte) {
    FillRows(25);
    // A byte beyond ASCII must survive the whole way.
    state().table.SetCell(3, 1, "Time:\xB0\xE9\xFF");
    // Taken before the save, since the table is emptied and refilled below.
    const std::vector<std::string> before = TableCells();
    TempFolder folder;

    Save(folder, "pomiary.txt");
    const std::string file = ReadFile(folder.path() / "pomiary.txt");
    EXPECT_EQ(file, zek::measure::SerializeTable(state().table));
    // Ten cells a row, the number, the time and eight sensors, with a semicolon after each: 25
    // rows make 250.
    EXPECT_EQ(std::count(file.begin(), file.end(), ';'), 250);
    EXPECT_EQ(state().lastFileDir, folder.wx());

    ClearTable(wxID_YES);
    Load(folder, "pomiary.txt");
    EXPECT_EQ(TableCells(), before);
    EXPECT_EQ(state().table.RowCount(), 25u);
    EXPECT_EQ(state().measurementGrid->GetNumberRows(), 26) << "the reader keeps one empty row";
    // The grid shows one character for each byte, so the expected text is built from 8-bit data
    // rather than from UTF-8.
    EXPECT_EQ(state().measurementGrid->GetCellValue(3, 1),
              wxString::From8BitData("Time:\xB0\xE9\xFF"));
    // The progress bar is back at its start once the load is over.
    EXPECT_EQ(state().loadGauge->GetValue(), 0);
}

TEST_F(FileCommands, SaveOffersTheMeasurementFileFirstAndTheSpreadsheetSecond) {
    FillRows(2);
    TempFolder folder;
    zek::test::ExpectFileDialog answer(folder.wx("pomiary.txt"));
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxDirDialog>(folder.wx()),
                  answer);
    EXPECT_EQ(answer.offer->wildcard, "format TXT (*.txt)|*.txt|arkusz CSV (*.csv)|*.csv");
    // Types count from 0 in the order of the wildcard, so the measurement file is selected when
    // the dialog opens.
    EXPECT_EQ(answer.offer->fileType, 0);
    // The suggested name has no extension; what a typed name without one becomes depends on the
    // type, as the next test shows.
    EXPECT_EQ(answer.offer->fileName, "ZEK6418_pomiary");
}

// The chosen type or a ".csv" name makes the spreadsheet file; anything else the measurement
// file, byte for byte as before. Only the spreadsheet type adds an extension, to a name
// without one.
TEST_F(FileCommands, TheTypeOrTheNameChoosesTheSpreadsheetFile) {
    // A name as typed, the dialog's type (0 is TXT, 1 is CSV), whether the content must be the
    // spreadsheet, and the name expected on disk.
    struct SaveCase {
        const char* name;
        int fileType;
        bool spreadsheet;
        const char* written;
    };
    // The edges: "inny.dat" keeps its name but gets the spreadsheet because of the type,
    // "POMIARY.Csv" shows that case does not matter, and in "pomiary.csv.txt" only the last
    // extension counts. A ".txt" name with type 1 is left out, since it brings up a question with
    // a test of its own.
    const SaveCase cases[] = {
        {"pomiary.txt", 0, false, "pomiary.txt"}, {"pomiary", 0, false, "pomiary"},
        {"arkusz", 1, true, "arkusz.csv"},        {"arkusz.csv", 1, true, "arkusz.csv"},
        {"inny.dat", 1, true, "inny.dat"},        {"pomiary.csv", 0, true, "pomiary.csv"},
        {"POMIARY.Csv", 0, true, "POMIARY.Csv"},  {"pomiary.csv.txt", 0, false, "pomiary.csv.txt"},
    };
    FillRows(3);
    // The literal is split after the byte because a C++ hex escape takes in every hex digit that
    // follows, and the C would be read as one.
    state().table.SetCell(1, 4, "T3=- 1.7\xB0" "C");
    for (const SaveCase& given : cases) {
        SCOPED_TRACE(given.name);
        // A new folder for each case, so that the count of one file below also proves that nothing
        // was written under a second name.
        TempFolder folder;
        wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave),
                      wxExpectModal<wxDirDialog>(folder.wx()),
                      zek::test::ExpectFileDialog(folder.wx(given.name), wxID_OK, {},
                                                  given.fileType));
        EXPECT_EQ(ReadFile(folder.path() / given.written),
                  given.spreadsheet ? zek::measure::SerializeTableAsCsv(state().table)
                                    : zek::measure::SerializeTable(state().table));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
                  1);
    }
}

// The dialog asked about the name as typed; a file of the name with ".csv" added is not
// replaced without a question of its own.
TEST_F(FileCommands, AnAddedExtensionAsksBeforeReplacing) {
    FillRows(2);
    TempFolder folder;
    // The temporary stream closes with the statement, so the earlier file is complete before the
    // program looks for it.
    std::ofstream(folder.path() / "arkusz.csv") << "earlier";
    const std::string question = "Plik o tej nazwie już istnieje:\n" +
                                 std::string(folder.wx("arkusz.csv").utf8_str()) +
                                 "\nCzy go zastąpić?";
    // A no returns to the file dialog, where the user gives up this time.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxDirDialog>(folder.wx()),
                  zek::test::ExpectFileDialog(folder.wx("arkusz"), wxID_OK, {}, 1),
                  ExpectMessage(wxID_NO, question.c_str(), "Pytanie"),
                  zek::test::ExpectFileDialog(folder.wx("arkusz"), wxID_CANCEL));
    EXPECT_EQ(ReadFile(folder.path() / "arkusz.csv"), "earlier");
    // A no, then another name in the dialog.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxDirDialog>(folder.wx()),
                  zek::test::ExpectFileDialog(folder.wx("arkusz"), wxID_OK, {}, 1),
                  ExpectMessage(wxID_NO, question.c_str(), "Pytanie"),
                  zek::test::ExpectFileDialog(folder.wx("drugi.csv"), wxID_OK, {}, 1));
    EXPECT_EQ(ReadFile(folder.path() / "arkusz.csv"), "earlier");
    EXPECT_EQ(ReadFile(folder.path() / "drugi.csv"),
              zek::measure::SerializeTableAsCsv(state().table));
    // Third round: a yes replaces the file, and no file dialog may follow.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxDirDialog>(folder.wx()),
                  zek::test::ExpectFileDialog(folder.wx("arkusz"), wxID_OK, {}, 1),
                  ExpectMessage(wxID_YES, question.c_str(), "Pytanie"));
    EXPECT_EQ(ReadFile(folder.path() / "arkusz.csv"),
              zek::measure::SerializeTableAsCsv(state().table));
    // The name as typed has no file of its own in any of the rounds; only the lengthened one was
    // used.
    EXPECT_FALSE(fs::exists(folder.path() / "arkusz"));
}

// The user picks the other type in GTK's own chooser: the typed name's extension follows,
// and the file written is the one its name says.
class PickTypesInTheChooser
    : public wxExpectModalBase<wxFileDialog, PickTypesInTheChooser> {
public:
    explicit PickTypesInTheChooser(wxString folder) : folder_(std::move(folder)) {}
    // Held through a shared pointer because OnInvoked is const and still has to record what it saw
    // for the test to read afterwards.
    std::shared_ptr<std::vector<std::string>> namesSeen =
        std::make_shared<std::vector<std::string>>();

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        dialog->Show();
        auto* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
        gtk_file_chooser_set_current_folder(chooser, folder_.utf8_str());
        gtk_file_chooser_set_current_name(chooser, "pomiary.txt");  // as typed
        // The call returns a new list whose filters still belong to the chooser, so below only the
        // list itself is freed.
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        // From the TXT type the dialog opens with, to CSV, back and to CSV again. This shows that
        // the extension is exchanged in both directions and not just once.
        for (const guint type : {1u, 0u, 1u}) {
            gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(g_slist_nth_data(filters, type)));
            const std::string wanted = type == 1 ? "pomiary.csv" : "pomiary.txt";
            // The name follows through the event loop and not within the call, so the test waits
            // for it. On a timeout the message tells what the name still reads.
            EXPECT_TRUE(zek::test::PumpUntil([&] { return CurrentName(chooser) == wanted; }))
                << "after type " << type << " the name reads " << CurrentName(chooser);
            namesSeen->push_back(CurrentName(chooser));
        }
        g_slist_free(filters);
        // The chooser reports a full path only after it has read the folder; leaving earlier would
        // give the program an old or empty path.
        const wxString path = folder_ + "/pomiary.csv";
        EXPECT_TRUE(zek::test::PumpUntil([&] { return dialog->GetPath() == path; }));
        dialog->Hide();
        return wxID_OK;
    }

private:
    // GTK returns a newly allocated string, or null, which is turned into an empty name here.
    static std::string CurrentName(GtkFileChooser* chooser) {
        gchar* name = gtk_file_chooser_get_current_name(chooser);
        std::string text = name ? name : "";
        g_free(name);
        return text;
    }
    wxString folder_;
};

TEST_F(FileCommands, TheNameFollowsTheTypePickedInGtksChooser) {
    FillRows(2);
    TempFolder folder;
    // A file of the first typed name already exists. It must neither be overwritten nor asked
    // about, since the name has changed by the time the dialog closes.
    std::ofstream(folder.path() / "pomiary.txt") << "an earlier measurement file";
    PickTypesInTheChooser picker(folder.wx());
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxDirDialog>(folder.wx()),
                  picker);
    EXPECT_EQ(*picker.namesSeen, (std::vector<std::string>{"pomiary.csv", "pomiary.txt",
                                                           "pomiary.csv"}));
    EXPECT_EQ(ReadFile(folder.path() / "pomiary.csv"),
              zek::measure::SerializeTableAsCsv(state().table));
    EXPECT_EQ(ReadFile(folder.path() / "pomiary.txt"), "an earlier measurement file");
}

// A ".txt" name with the CSV type chosen is asked about; it never gets the spreadsheet.
TEST_F(FileCommands, ATxtNameWithTheCsvTypeAsksWhichFormat) {
    // The answer to the question, the file that must then exist, and whether it holds the
    // spreadsheet.
    struct WhichCase {
        int answer;
        const char* written;  // nothing written when null
        bool spreadsheet;
    };
    // Yes keeps the .txt name and writes the measurement format, no changes the name to .csv and
    // writes the spreadsheet, and cancel ends the save.
    const WhichCase cases[] = {
        {wxID_YES, "pomiary.txt", false},
        {wxID_NO, "pomiary.csv", true},
        {wxID_CANCEL, nullptr, false},
    };
    FillRows(2);
    for (const WhichCase& c : cases) {
        SCOPED_TRACE(c.answer);
        TempFolder folder;
        wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave),
                      wxExpectModal<wxDirDialog>(folder.wx()),
                      zek::test::ExpectFileDialog(folder.wx("pomiary.txt"), wxID_OK, {}, 1),
                      ExpectMessage(c.answer,
                                    "Nazwa pliku kończy się na .txt, a wybrany typ to arkusz "
                                    "CSV.\nW jakim formacie zapisać plik?",
                                    "Pytanie"));
        // Counts the files in the fresh folder: one after yes or no, none after cancel. A file
        // under the rejected name would make it two.
        const auto written = std::distance(fs::directory_iterator(folder.path()),
                                           fs::directory_iterator());
        EXPECT_EQ(written, c.written ? 1 : 0);
        if (c.written) {
            EXPECT_EQ(ReadFile(folder.path() / c.written),
                      c.spreadsheet ? zek::measure::SerializeTableAsCsv(state().table)
                                    : zek::measure::SerializeTable(state().table));
        }
    }
}

TEST_F(FileCommands, SavingAnEmptyTableSaysSo) {
    // The message is the only dialog expected, so neither the folder nor the file may be asked for
    // when there is nothing to save.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave),
                  ExpectMessage(wxID_OK, "Brak danych do zapisu", "Informacja"));
}

TEST_F(FileCommands, AFailedWriteIsReportedAndKeepsTheOldFile) {
    FillRows(2);
    TempFolder folder;
    fs::create_directory(folder.path() / "pomiary.txt");  // a folder where the file should go
    const wxString target = folder.wx("pomiary.txt");
    // The message has three parts on separate lines: what failed, the full path and the system's
    // reason, here EISDIR because a directory has the file's name.
    const std::string message = "Nie udało się zapisać pliku pomiarów:\n" +
                                std::string(target.utf8_str()) + "\n" + std::strerror(EISDIR);
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxDirDialog>(folder.wx()),
                  zek::test::ExpectFileDialog(target),
                  ExpectMessage(wxID_OK, message.c_str(), "BŁĄD"));
    // The directory is still there, so the failed save has not removed what stood at the target.
    EXPECT_TRUE(fs::is_directory(folder.path() / "pomiary.txt"));
}

// The environment of a Polish desktop for one test; the variables and the message language
// go back as they were afterwards.
class PolishDesktop {
public:
    // With a null name setlocale only reports the current setting. The text is copied, since the
    // returned pointer may be overwritten by a later call.
    PolishDesktop() : messages_(std::setlocale(LC_MESSAGES, nullptr)) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from one set to an empty text, because the
            // destructor has to remove the one and restore the other.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("LANG", kLocaleName, 1);
    }
    // Puts the variables back by index, which relies on saved_ holding one entry for each name in
    // the same order. The process's message language is set separately, as changing variables
    // alone does not alter it.
    ~PolishDesktop() {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) {
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kNames[i]);
            }
        }
        std::setlocale(LC_MESSAGES, messages_.c_str());
    }
    PolishDesktop(const PolishDesktop&) = delete;
    PolishDesktop& operator=(const PolishDesktop&) = delete;

    static constexpr const char* kLocaleName = "pl_PL.UTF-8";

private:
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. The stronger two must be unset, or the
    // Polish LANG would have no effect.
    static constexpr const char* kNames[] = {"LANG", "LC_ALL", "LC_MESSAGES"};
    std::string messages_;
    std::vector<std::optional<std::string>> saved_;
};

// The fault a user of a Polish desktop met: a read-only disk, its reason in English.
TEST_F(FileCommands, OnAPolishDesktopTheSystemsReasonIsPolishAndNumbersKeepTheirPoint) {
    // A locale object of its own gives the Polish text without changing the process's language. It
    // is null where the locale is not installed, and the test is then skipped.
    const locale_t polish = ::newlocale(LC_ALL_MASK, PolishDesktop::kLocaleName, nullptr);
    if (!polish) GTEST_SKIP() << "needs the pl_PL.UTF-8 locale (tools/dev/test.sh makes it)";
    // The text is copied into a string because it may not outlive the locale freed next.
    const std::string reason = ::strerror_l(EROFS, polish);
    ::freelocale(polish);
    // If both texts were the same, the test could not tell a translated reason from an
    // untranslated one.
    ASSERT_NE(reason, std::strerror(EROFS))
        << "no Polish texts of the C library (the libc-l10n package)";
    TempFolder folder;
    const fs::path readOnly = folder.path() / "tylko_odczyt";
    fs::create_directory(readOnly);
    // A read-only mount refuses writes from root too, unlike permission bits, and gives EROFS. It
    // is declared after the scratch folder, so it is destroyed before it.
    const zek::test::ScopedTmpfs disk(readOnly.string(), "size=64k", MS_RDONLY);
    if (!disk.mounted()) GTEST_SKIP() << "needs to mount a read-only tmpfs (root)";

    // In place before the program's function below reads the environment; on leaving the test it
    // restores both variables and language.
    const PolishDesktop desktop;
    zek::app::UseDesktopLanguageForMessages();
    FillRows(2);
    const wxString target = wxString::FromUTF8((readOnly / "pomiary.txt").string());
    const std::string message =
        "Nie udało się zapisać pliku pomiarów:\n" + std::string(target.utf8_str()) + "\n" + reason;
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave),
                  wxExpectModal<wxDirDialog>(wxString::FromUTF8(readOnly.string())),
                  zek::test::ExpectFileDialog(target),
                  ExpectMessage(wxID_OK, message.c_str(), "BŁĄD"));

    // Only messages may become Polish. Polish numbers use a decimal comma, so with the numeric
    // setting changed too, reading "-21.5" could stop at the point and printing would give
    // "-21,5".
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(zek::chart::ReadCellValue("T1:-21.5", "T1:"), -21.5);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", -21.5);
    EXPECT_STREQ(printed, "-21.5");
}

TEST_F(FileCommands, CancellingADialogWritesNothing) {
    FillRows(2);
    TempFolder folder;
    // Cancels at the first dialog, so the second must not appear; the next save gets past the
    // folder and cancels at the file.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave),
                  wxExpectModal<wxDirDialog>(folder.wx(), wxID_CANCEL));
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxDirDialog>(folder.wx()),
                  zek::test::ExpectFileDialog(folder.wx("x.txt"), wxID_CANCEL));
    EXPECT_TRUE(fs::is_empty(folder.path()));
    // A folder picked in the first dialog is not remembered when the file dialog is cancelled; the
    // setting is still as empty as at the start.
    EXPECT_TRUE(state().lastFileDir.empty());
}

// Both numbers count from 1, so callers add one to an index into the text.
std::string NulMessage(std::size_t byte, std::size_t row) {
    return "Odczyt pliku zatrzymał się na bajcie zerowym (NUL) w bajcie nr " +
           std::to_string(byte) + ", w wierszu " + std::to_string(row) +
           ".\nWczytano tylko dane sprzed tego miejsca.";
}

// The loader reads up to a NUL byte, as the format always did, and says where it stopped.
TEST_F(FileCommands, ALoadStoppedByANulByteSaysWhere) {
    FillRows(31);
    std::string text = zek::measure::SerializeTable(state().table);
    // Finds the start of row 1; nine further searches in the loop then reach row 10. "N:" works as
    // a row mark because it occurs only in the number cell.
    std::size_t rowTen = text.find("N:");
    for (int row = 2; row <= 10; ++row) rowTen = text.find("N:", rowTen + 1);
    // "N:00010;" takes 8 characters, so offset 12 is the colon in "Time:", in the middle of the
    // row's second cell.
    const std::size_t inRowTen = rowTen + 12;  // in its time cell
    text[inRowTen] = '\0';
    TempFolder folder;
    std::ofstream(folder.path() / "nul.txt", std::ios::binary) << text;
    // The index becomes a byte number by adding one, and the row must be reported as 10, the
    // unfinished one.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolLoad),
                  zek::test::ExpectFileDialog(folder.wx("nul.txt")),
                  ExpectMessage(wxID_OK, NulMessage(inRowTen + 1, 10).c_str(), "Informacja"));
    EXPECT_EQ(state().table.RowCount(), 9u) << "the rows before the NUL byte";
}

TEST_F(FileCommands, BadFilesHaveADefinedOutcome) {
    FillRows(3);
    TempFolder folder;
    std::ofstream(folder.path() / "empty.txt");
    // The string is given its length because it contains a NUL that would otherwise end it. That
    // NUL is the fifth byte of the first row, which gives NulMessage(5, 1) below.
    std::ofstream(folder.path() / "garbage.txt", std::ios::binary)
        << std::string("\x01\xFFT8\0=;;;\x80 N;", 14) << std::string(5000, '\xAA');
    fs::create_directory(folder.path() / "folder.txt");

    // An empty file is a valid one with no rows: it loads without a message and still replaces the
    // three rows stored above.
    Load(folder, "empty.txt");
    EXPECT_EQ(state().table.RowCount(), 0u);

    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolLoad),
                  zek::test::ExpectFileDialog(folder.wx("garbage.txt")),
                  ExpectMessage(wxID_OK, NulMessage(5, 1).c_str(), "Informacja"));
    EXPECT_EQ(state().table.RowCount(), 0u);

    // A directory can be picked by name but not read as a file, so the outcome is the error about
    // opening and an empty table.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolLoad),
                  zek::test::ExpectFileDialog(folder.wx("folder.txt")),
                  ExpectMessage(wxID_OK, "Błąd otwarcia pliku", "BŁĄD"));
    EXPECT_EQ(state().table.RowCount(), 0u);
}

// A hand-made file's cell of megabytes: the grid shows its start inside its own cell, the
// chart reads its value, and the table keeps every byte for the save.
TEST_F(FileCommands, AHugeCellShowsItsStartAndKeepsEveryByte) {
    using zek::program::MeasurementGridTable;
    constexpr std::size_t kMaxShown = MeasurementGridTable::kMaxShownChars;
    // The cell starts with a readable temperature, so the chart has a value to find however long
    // the rest is.
    std::string huge = "T1=+ 21.5'C ";
    for (std::size_t i = 0; huge.size() < 3 * 1024 * 1024; ++i) {
        // Every seventh byte is 0xB0, which is no valid UTF-8 among these letters. The others are
        // plain letters, so neither a semicolon nor a NUL splits or ends the cell.
        huge.push_back(static_cast<char>(i % 7 == 0 ? 0xB0 : 'a' + i % 26));
    }
    // The two sides of the limit: three characters for "T2=" plus kMaxShown - 3 are exactly the
    // limit, and the next line makes a cell one character longer.
    const std::string fits = "T2=" + std::string(kMaxShown - 3, 'x');
    const std::string cut = "T3=" + std::string(kMaxShown - 2, 'y');
    std::string file;
    for (int row = 0; row < 3; ++row) {
        file += "N:0000" + std::to_string(row + 1) + ";Time:00:00:0" + std::to_string(row) + ";";
        // Only the middle row holds the three special cells. The rows around it are ordinary, so a
        // mistake that moves cells along shows up there.
        file += (row == 1 ? huge : "T1=+ 20.0'C") + ";";
        file += (row == 1 ? fits : "T2=+ 20.0'C") + ";";
        file += (row == 1 ? cut : "T3=+ 20.0'C") + ";";
        for (int sensor = 4; sensor <= 8; ++sensor)
            file += "T" + std::to_string(sensor) + "=+ 20.0'C;";
    }
    TempFolder folder;
    std::ofstream(folder.path() / "duzy.txt", std::ios::binary) << file;

    Load(folder, "duzy.txt");
    wxGrid* grid = state().measurementGrid;
    // With overflow on, a long text would be drawn across empty neighbouring cells; it has to be
    // off both by default and for the huge cell.
    EXPECT_FALSE(grid->GetDefaultCellOverflow());
    EXPECT_FALSE(grid->GetCellOverflow(1, 2));
    const wxString shownHuge = grid->GetCellValue(1, 2);
    EXPECT_EQ(shownHuge.length(), kMaxShown);
    const wxString cutMark = wxString::FromUTF8("…");
    // The mark takes up one of the places, so kMaxShown - 1 characters of the text come before it
    // and the total is the limit.
    EXPECT_EQ(shownHuge, wxString::From8BitData(huge.data(), kMaxShown - 1) + cutMark);
    EXPECT_EQ(grid->GetCellValue(1, 3), wxString(fits)) << "a cell of the most characters is whole";
    EXPECT_EQ(grid->GetCellValue(1, 4), wxString(cut.substr(0, kMaxShown - 1)) + cutMark);
    // The shortening is for display alone; the table still gives back the full megabytes.
    EXPECT_EQ(state().table.Cell(1, 2), huge);

    // Both pages drawn with the huge cell in view, the chart line of sensor 1 on.
    state().chart.channelMask = 0xFF;
    state().modeNotebook->SetSelection(1);
    // A reference to the chart's own rows, so the wait below sees them fill up once the chart page
    // is shown.
    const auto& readings = state().chart.readings.Rows();
    ASSERT_TRUE(PumpUntil([&] { return readings.size() == 3; }));
    state().modeNotebook->SetSelection(0);
    zek::test::PumpFor(std::chrono::milliseconds(50));
    // Fatal, because the next lines read the first element.
    ASSERT_FALSE(readings[1].Readings().empty());
    // Sensors count from 0 here, so T1 is sensor 0. The value 21.5 has an exact binary form and
    // may be compared with plain equality.
    EXPECT_EQ(readings[1].Readings()[0].sensor, 0);
    EXPECT_TRUE(readings[1].Readings()[0].accepted);
    EXPECT_EQ(readings[1].Readings()[0].value, 21.5);

    Save(folder, "kopia.txt");
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print megabytes on a failure.
    EXPECT_TRUE(ReadFile(folder.path() / "kopia.txt") == file) << "the save is byte-exact";
}

class FileCommandsWhileMeasuring : public FileCommands {
protected:
    // The fake device and its port setting are members and so exist before SetUp runs, when the
    // window and the search need them. A test starts once the link reports itself active.
    void SetUp() override {
        FileCommands::SetUp();
        ClickTool(frame, zek::ui::kToolSearch);
        ASSERT_TRUE(PumpUntil([] { return state().link.linkActive.load() == 1; }));
    }
    // Declared before the ports because their setting takes the device's path; members are built
    // in this order.
    zek::test::FakeThermometer device;
    zek::test::ScopedPorts ports{device.path()};
};

TEST_F(FileCommandsWhileMeasuring, LoadAsksAndNoKeepsMeasuring) {
    device.SendUnasked();
    // The device has sent two records by now, but the first answered the search's probe and is not
    // stored as a row.
    ASSERT_TRUE(PumpUntil([] { return state().table.RowCount() == 1; }));
    // Only the question is expected: after a no the file dialog must not open.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolLoad),
                  ExpectMessage(wxID_NO, kLoadQuestion, "Pytanie"));
    EXPECT_EQ(state().link.linkActive.load(), 1);
    EXPECT_TRUE(state().rxTimer->IsRunning());
    // A further record proves that the link still works, beyond the flag and the timer saying so.
    device.SendUnasked();
    EXPECT_TRUE(PumpUntil([] { return state().table.RowCount() == 2; }));
}

TEST_F(FileCommandsWhileMeasuring, LoadAfterYesStopsTheLinkAndTheAutoRefresh) {
    wxButton* autoRefresh = nullptr;
    // The button has no identifier used here, so it is looked for among the chart panel's
    // siblings; if there are several, the last one found is taken.
    for (wxWindow* w : state().chartPanel->GetParent()->GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(w)) autoRefresh = button;
    }
    ASSERT_NE(autoRefresh, nullptr);
    // The running state is set up by hand, with the label and a one-shot timer of five seconds,
    // instead of waiting for a click to bring it about.
    autoRefresh->SetLabel(wxString::FromUTF8("WYŁĄCZ"));
    state().refreshTimer->StartOnce(5000);

    TempFolder folder;
    // The yes alone stops the measuring: the file dialog that follows is cancelled, and the link
    // and both timers must be off all the same.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolLoad),
                  ExpectMessage(wxID_YES, kLoadQuestion, "Pytanie"),
                  zek::test::ExpectFileDialog(folder.wx("none.txt"), wxID_CANCEL));
    EXPECT_EQ(state().link.linkActive.load(), 0);
    EXPECT_FALSE(state().rxTimer->IsRunning());
    EXPECT_FALSE(state().refreshTimer->IsRunning());
    EXPECT_EQ(autoRefresh->GetLabel(), wxString::FromUTF8("WŁĄCZ"));
    EXPECT_TRUE(state().comStatusCtrl->IsEmpty());
}

// Records that arrive while the save dialogs are open are neither lost nor written: the file
// holds the table as it stood when the save began.
TEST_F(FileCommandsWhileMeasuring, SaveWhileRecordsArriveLosesNothing) {
    for (int i = 0; i < 3; ++i) device.SendUnasked();
    ASSERT_TRUE(PumpUntil([] { return state().table.RowCount() == 3; }));

    TempFolder folder;
    // Runs while the file dialog is open: 20 records, 25 ms of events after each, so about half a
    // second in which the program can receive and store them.
    auto userTakesTheirTime = [this] {
        for (int i = 0; i < 20; ++i) {
            device.SendUnasked();
            zek::test::PumpFor(std::chrono::milliseconds(25));
        }
    };
    // Both forms, each saved while 20 more records arrive.
    struct Form {
        const char* name;
        // Both serializers have the same signature, so one loop can cover both forms through this
        // pointer.
        std::string (*serialize)(const zek::measure::MeasurementTable&);
    };
    std::size_t rows = 3;
    for (const Form form : {Form{"pomiary.txt", zek::measure::SerializeTable},
                            Form{"pomiary.csv", zek::measure::SerializeTableAsCsv}}) {
        // Taken before the click, since the records sent during the dialog change the table but
        // must not reach the file.
        const std::string snapshot = form.serialize(state().table);
        wxTEST_DIALOG(
            ClickTool(frame, zek::ui::kToolSave), wxExpectModal<wxDirDialog>(folder.wx()),
            zek::test::ExpectFileDialog(folder.wx(form.name), wxID_OK, userTakesTheirTime));
        EXPECT_EQ(ReadFile(folder.path() / form.name), snapshot);
        // Each save adds 20 records: 3 rows become 23 and then 43. Waiting for the exact number
        // shows that none was lost and lets the next snapshot start from a table at rest.
        rows += 20;
        ASSERT_TRUE(PumpUntil([rows] { return state().table.RowCount() == rows; }));
    }
    const auto sent = device.Sent();
    // The row and the sent list are one apart, because the first record sent answered the probe.
    // Row 0 is thus "N:00002", and the first seven characters are the number cell.
    for (std::size_t row = 0; row < 43; ++row) {
        EXPECT_EQ(state().table.Cell(row, 0), sent[row + 1].substr(0, 7)) << "row " << row;
    }
}


// The thermometer streams past the table's 65,534 rows. The table was filled close to its
// limit beforehand, as the record processing fills it, so that only the last few hundred
// records need to pass the serial line. The table keeps the newest rows in order, the user
// is told once, the grid following the end shows the newest row at its bottom, the journal
// gets every streamed record and a save writes every row the table shows.
class FullTable : public FileCommandsWhileMeasuring {
protected:
    // 34 rows below the limit of 65,534, so 65,500. With 334 streamed records the table fills up
    // and then drops exactly 300 rows.
    static constexpr int kFilledBefore = zek::measure::MeasurementTable::kMaxRows - 34;
    static constexpr int kStreamed = 334;

    void SetUp() override {
        // The earlier value is kept for TearDown. The variable is changed before the base SetUp,
        // so the window and its session start with the test's own folder.
        if (const char* old = std::getenv(zek::measure::kJournalDirVariable)) previous_ = old;
        ::setenv(zek::measure::kJournalDirVariable, journals_.path().c_str(), 1);
        FileCommandsWhileMeasuring::SetUp();
        // The text is kept in prefill_, because the first test parses it again to build the table
        // it expects.
        for (int n = 1; n <= kFilledBefore; ++n) prefill_ += zek::test::RecordText(n);
        zek::measure::ParsePending(prefill_, state().table);
        zek::program::RefreshMeasurementGrid();
    }
    void TearDown() override {
        // The window closes first, so that nothing more is journalled when the session is ended
        // below.
        FileCommandsWhileMeasuring::TearDown();
        // The session's end is on disk before its folder goes.
        state().journal.EndSession();
        // The journal may still be writing when the session ends, so the test waits for it before
        // the members, and with them the folder, are destroyed.
        EXPECT_TRUE(state().journal.WaitUntilWritten(std::chrono::seconds(10)));
        if (previous_) ::setenv(zek::measure::kJournalDirVariable, previous_->c_str(), 1);
    }

    // Sends the records a few at a time, each few stored before the next: no more than the
    // receive ring holds between two ticks, as a thermometer at the line rate sends.
    void Stream() {
        for (int sent = 0; sent < kStreamed;) {
            for (int i = 0; i < 5 && sent < kStreamed; ++i, ++sent) device.SendUnasked();
            // RecordsStored also counts rows that were dropped later, while RowCount stands still
            // at the limit. Only the former can tell that the last few records have arrived.
            const std::uint64_t stored = static_cast<std::uint64_t>(kFilledBefore + sent);
            ASSERT_TRUE(PumpUntil([stored] { return state().table.RecordsStored() == stored; },
                                  std::chrono::seconds(20)));
        }
    }

    // Waits until pending records are on disk and then reads the first .txt file in the folder.
    // With no such file the text is empty, which fails the comparison in the test.
    std::string JournalText() {
        EXPECT_TRUE(state().journal.WaitUntilWritten(std::chrono::seconds(10)));
        for (const auto& entry : fs::directory_iterator(journals_.path())) {
            if (entry.path().extension() == ".txt") return ReadFile(entry.path());
        }
        return {};
    }

    // Compared as a whole; 65534 is written out here and so has to follow the table's limit.
    static constexpr const char* kFullTableNotice =
        "Tabela mieści 65534 wierszy i jest pełna: od teraz najstarsze wiersze znikają z jej "
        "początku, a nowe pomiary dopisywane są na końcu.\n"
        "Wszystkie pomiary zostają w dzienniku sesji.";
    std::string prefill_;

private:
    TempFolder journals_;
    std::optional<std::string> previous_;
};

TEST_F(FullTable, KeepsTheNewestRowsInOrderTellsOnceAndSavesThemAll) {
    wxGrid* grid = state().measurementGrid;
    // Scrolled to the last row before the stream starts, since the grid is expected to follow the
    // end only for a user who is already there.
    grid->MakeCellVisible(grid->GetNumberRows() - 1, 0);
    // One expectation for the whole stream: 300 records find the table full, and a second notice
    // would be an unexpected dialog.
    wxTEST_DIALOG(Stream(), ExpectMessage(wxID_OK, kFullTableNotice, "Informacja"));
    zek::program::RefreshMeasurementGrid();

    const auto& table = state().table;
    constexpr std::size_t kLimit = zek::measure::MeasurementTable::kMaxRows;
    ASSERT_EQ(table.RowCount(), kLimit);
    // 65,500 rows filled beforehand plus 334 streamed make 65,834, which is 300 more than the
    // table holds.
    EXPECT_EQ(table.RowsDropped(), 300u);
    // The same records parsed into a table of our own, in the order they came; the device's
    // first record answered the search's probe and is no row.
    const std::vector<std::string> sent = device.Sent();
    ASSERT_EQ(sent.size(), 1u + kStreamed);
    std::string streamed;
    for (std::size_t i = 1; i < sent.size(); ++i) streamed += sent[i];
    // This table is filled in one go from the same text, so it shows that storing a few records at
    // a time ends in the same rows.
    zek::measure::MeasurementTable expected;
    zek::measure::ParsePending(prefill_ + streamed, expected);
    const std::string rows = zek::measure::SerializeTable(expected);
    EXPECT_EQ(table.Cell(0, 0), "N:00301") << "the oldest 300 rows left the top";
    // The device numbers its records on its own: number 1 answered the probe and 334 more
    // followed. The last row is therefore 335, while the top row still carries a number from the
    // prefill.
    EXPECT_EQ(table.Cell(kLimit - 1, 0), "N:00335") << "the newest came last";
    EXPECT_TRUE(zek::measure::SerializeTable(table) == rows);

    // A user following the end sees the newest row at the bottom.
    EXPECT_EQ(grid->GetNumberRows(), static_cast<int>(kLimit));
    EXPECT_EQ(grid->GetCellValue(static_cast<int>(kLimit) - 1, 0), "N:00335");
    // The false argument accepts a row that is partly visible, so the height of the window does
    // not decide the result.
    EXPECT_TRUE(grid->IsVisible(static_cast<int>(kLimit) - 1, 0, false));

    // The prefill went straight into the table and not through the link, so the journal is
    // compared with the 334 streamed records alone.
    zek::measure::MeasurementTable journaled;
    zek::measure::ParsePending(streamed, journaled);
    EXPECT_TRUE(JournalText() == zek::measure::SerializeTable(journaled))
        << "every streamed record, also those past the limit";

    TempFolder folder;
    Save(folder, "pelna.txt");
    const std::string saved = ReadFile(folder.path() / "pelna.txt");
    // The sizes are compared first because they print readably on a failure; the contents, several
    // megabytes, are only tested for equality.
    EXPECT_EQ(saved.size(), rows.size());
    EXPECT_TRUE(saved == rows) << "the save holds every row the table shows, in order";
}

// A user reading older rows keeps them in view while the full table drops rows above them.
TEST_F(FullTable, RowsReadFurtherUpStayInView) {
    wxGrid* grid = state().measurementGrid;
    // Scroll counts in scroll units and not in rows, so which row is at the top is worked out
    // after the wait.
    grid->Scroll(0, 1000);
    ASSERT_TRUE(PumpUntil([grid] {
        int x = 0;
        int y = 0;
        grid->GetViewStart(&x, &y);
        return y == 1000;
    }));
    // The window's top edge is converted to a position in the whole grid first, because YToRow
    // expects unscrolled coordinates.
    int top = grid->YToRow(grid->CalcUnscrolledPosition(wxPoint(0, 0)).y);
    // The row is remembered by its text and not by its index: after 300 rows have gone, the row
    // that was at index 400 is at index 100. It must itself lie below the rows that are dropped.
    const wxString shownAtTop = grid->GetCellValue(top, 0);
    wxTEST_DIALOG(Stream(), ExpectMessage(wxID_OK, kFullTableNotice, "Informacja"));
    zek::program::RefreshMeasurementGrid();
    // Worked out again, since the grid has to have scrolled along with the row to keep it in the
    // same place.
    top = grid->YToRow(grid->CalcUnscrolledPosition(wxPoint(0, 0)).y);
    EXPECT_EQ(grid->GetCellValue(top, 0), shownAtTop);
}

}  // namespace

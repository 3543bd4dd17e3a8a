// The chart as a picture: the menu under the right mouse button, the PNG file and the clipboard.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "dialog_expectations.h"
#include "gui_test_support.h"
#include "measure/record_parser.h"
#include "program/chart_picture_export.h"
#include "program/program_state.h"
#include "program/wykresy.h"
#include "support/scratch_folder.h"
#include "ui/chart_menu.h"
#include "ui/control_ids.h"

namespace {

namespace fs = std::filesystem;
using zek::program::state;
using zek::test::ExpectMessage;

// Notebook pages count from 0, so this is the second one. SetUp selects it because the chart panel
// has to be laid out before its size can serve as the picture's size.
constexpr int kGraphicPage = 1;
// Only the start of the message: the tests append the path, a newline and the system's text for
// the error. ExpectMessage compares whole texts, so the newline here counts too.
constexpr const char* kWriteFailure = "Nie udało się zapisać wykresu:\n";

enum class Sensors { kReading, kNoReading };

// The records go through the parser instead of into cells directly, so the table holds what
// received text would leave. The value is n * sensor modulo 37 plus a half: record 2 gives sensor
// 3 "T3=+ 6.5'C", and record 40 gives sensor 8 320 % 37 = 24, so "+ 24.5". The curves thus differ
// between sensors and stay between 0.5 and 36.5.
void StoreRecords(int count, Sensors sensors = Sensors::kReading) {
    for (int n = 1; n <= count; ++n) {
        std::string record = "N:" + std::to_string(n) + " Time:00:00:01";
        for (int sensor = 1; sensor <= 8; ++sensor) {
            record += " T" + std::to_string(sensor) + "=";
            // Without a reading the cell still exists, as "T1=-----'C". The row then counts as
            // data while it gives the chart no number to draw.
            record += sensors == Sensors::kNoReading
                          ? std::string("-----")
                          : "+ " + std::to_string(n * sensor % 37) + ".5";
            record += "'C";
        }
        zek::measure::ParsePending(record + "\r\n", state().table);
    }
}

wxString Wx(const fs::path& path) { return wxString::FromUTF8(path.string()); }

// The chart as the page composes it off screen, at the panel's size.
wxImage OffScreenChart() {
    // Composing overwrites the bitmap in the shared chart state, so the tests call this after the
    // export they check and compare against a picture already read back from the file or the
    // clipboard. The panel must keep its size in between, or the sizes differ.
    Wykresy().ComposeChart(state().chartPanel->GetClientSize());
    return state().chart.composed.ConvertToImage();
}

// Same size and the same colour at every pixel.
testing::AssertionResult SamePixels(const wxImage& actual, const wxImage& expected) {
    // Checked first because size and pixel data may be asked only of a valid image; a file that
    // did not load ends here as a plain failure.
    if (!actual.IsOk() || !expected.IsOk()) return testing::AssertionFailure() << "no picture";
    if (actual.GetSize() != expected.GetSize()) {
        return testing::AssertionFailure() << "size " << actual.GetWidth() << "x"
                                           << actual.GetHeight() << ", expected "
                                           << expected.GetWidth() << "x" << expected.GetHeight();
    }
    // wxImage keeps three bytes a pixel, red, green and blue, row after row. Transparency lies in
    // a separate buffer and is not compared. The cast comes first so that the whole product is
    // computed as size_t.
    const std::size_t bytes = std::size_t(actual.GetWidth()) * actual.GetHeight() * 3;
    const unsigned char* a = actual.GetData();
    const unsigned char* e = expected.GetData();
    for (std::size_t i = 0; i < bytes; ++i) {
        if (a[i] != e[i]) {
            // Turns the byte index back into a position for the message: in a picture 200 wide,
            // byte 1204 belongs to pixel 401, which is (1, 2).
            const std::size_t pixel = i / 3;
            return testing::AssertionFailure()
                   << "pixel (" << pixel % actual.GetWidth() << ", " << pixel / actual.GetWidth()
                   << ") differs";
        }
    }
    return testing::AssertionSuccess();
}

class ChartPicture : public zek::test::MainWindowTest<> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Reading a PNG back needs this handler. The list of handlers belongs to the whole process
        // and owns what it is given, so one is added only if none is registered yet.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        state().modeNotebook->SetSelection(kGraphicPage);
        // The low eight bits are all on, so that stored temperatures have chart lines to draw and
        // the comparisons cover more than a background.
        state().chart.channelMask = 0xFF;
        // The page just selected gets its final size only while events run; the check below proves
        // that it arrived. A fatal failure in SetUp also keeps the test body from running.
        zek::test::PumpFor(std::chrono::milliseconds(50));
        // More than 100 is needed as well by ChooseFromChartMenu, which clicks at (100, 100)
        // inside the panel.
        ASSERT_GT(state().chartPanel->GetClientSize().GetWidth(), 100);
    }

    // The save through its file dialog, answered with `file`.
    void SavePicture(const fs::path& file) {
        // The dialog starts in the file's own folder and is answered with the full path. The macro
        // fails the test if no file dialog comes up or if a further one does.
        wxTEST_DIALOG(zek::program::SaveChartPicture(Wx(file.parent_path())),
                      zek::test::ExpectFileDialog(Wx(file)));
    }
};

TEST_F(ChartPicture, MenuItemsWorkOnlyWithRows) {
    auto menu = zek::ui::MakeChartMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 4u);  // and the axes after a separator
    // GetLabelText gives the label without mnemonic marks and accelerators, so a changed shortcut
    // does not break this comparison.
    EXPECT_EQ(menu->GetLabelText(zek::ui::kMenuSaveChartPicture),
              wxString::FromUTF8("Zapisz wykres jako obraz PNG…"));
    EXPECT_EQ(menu->GetLabelText(zek::ui::kMenuCopyChartPicture),
              wxString::FromUTF8("Kopiuj wykres do schowka"));
    EXPECT_FALSE(menu->IsEnabled(zek::ui::kMenuSaveChartPicture));
    EXPECT_FALSE(menu->IsEnabled(zek::ui::kMenuCopyChartPicture));

    StoreRecords(1);
    // A new menu is made after the row is stored, since the test is about the state a menu has
    // when it opens. One row is enough to enable both items.
    menu = zek::ui::MakeChartMenu();
    EXPECT_TRUE(menu->IsEnabled(zek::ui::kMenuSaveChartPicture));
    EXPECT_TRUE(menu->IsEnabled(zek::ui::kMenuCopyChartPicture));
}

TEST_F(ChartPicture, ThePngIsTheOffScreenChartPixelForPixel) {
    StoreRecords(40);
    zek::test::ScratchFolder folder;
    const fs::path file = folder.path() / "wykres.png";
    // Named, not built inside the macro, because what the dialog offered is read from it
    // afterwards.
    zek::test::ExpectFileDialog answer(Wx(file));
    wxTEST_DIALOG(zek::program::SaveChartPicture(Wx(folder.path())), answer);

    // The offer was copied before the answer typed its path, so these are the program's own
    // suggestions and not the test's.
    EXPECT_EQ(answer.offer->title, wxString::FromUTF8("Zapis wykresu do pliku PNG"));
    EXPECT_EQ(answer.offer->wildcard, "obraz PNG (*.png)|*.png");
    EXPECT_EQ(answer.offer->fileName, "ZEK6418_wykres.png");
    EXPECT_EQ(answer.offer->directory, Wx(folder.path()));
    EXPECT_EQ(state().lastFileDir, Wx(folder.path()));

    // Read back from disk, so the comparison covers the encoding and the writing as well as the
    // drawing.
    const wxImage saved(Wx(file), wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(SamePixels(saved, OffScreenChart()));
    EXPECT_EQ(saved.GetSize(), state().chartPanel->GetClientSize());
}

// A name typed without an extension is still a picture, and a file of the lengthened name is
// replaced only after a question; a no returns to the dialog.
TEST_F(ChartPicture, ANameWithoutAnExtensionGetsPng) {
    StoreRecords(5);
    zek::test::ScratchFolder folder;
    const fs::path file = folder.path() / "wykres.png";
    wxTEST_DIALOG(zek::program::SaveChartPicture(Wx(folder.path())),
                  zek::test::ExpectFileDialog(Wx(folder.path() / "wykres")));
    EXPECT_TRUE(wxImage(Wx(file), wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_FALSE(fs::exists(folder.path() / "wykres"));

    // The question names the lengthened path, not the name typed; the user has to see which file
    // would go.
    const std::string question = "Plik o tej nazwie już istnieje:\n" + file.string() +
                                 "\nCzy go zastąpić?";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // save starts. It also overwrites the picture saved above, which makes a wrong replacement
    // visible.
    std::ofstream(file) << "earlier";
    // The expectations are met in this order: the name without an extension, the question answered
    // with no, then the dialog again with another name. A missing or additional dialog fails the
    // test.
    wxTEST_DIALOG(zek::program::SaveChartPicture(Wx(folder.path())),
                  zek::test::ExpectFileDialog(Wx(folder.path() / "wykres")),
                  zek::test::ExpectMessage(wxID_NO, question.c_str(), "Pytanie"),
                  zek::test::ExpectFileDialog(Wx(folder.path() / "inny.png")));
    std::string kept;
    // A missing file would leave the string empty and a replaced one would give PNG bytes, so
    // either outcome fails the comparison.
    std::getline(std::ifstream(file), kept);
    EXPECT_EQ(kept, "earlier");
    EXPECT_TRUE(wxImage(Wx(folder.path() / "inny.png"), wxBITMAP_TYPE_PNG).IsOk());
}

TEST_F(ChartPicture, WithoutATemperatureThePictureIsTheEmptyPanel) {
    // Rows are stored although they hold no numbers, since a save with no rows at all opens no
    // dialog.
    StoreRecords(3, Sensors::kNoReading);
    zek::test::ScratchFolder folder;
    const fs::path file = folder.path() / "pusty.png";
    SavePicture(file);

    // The expected picture is built by hand from the panel's background colour instead of with
    // ComposeChart, so the chart's drawing code is not compared with itself.
    wxImage empty(state().chartPanel->GetClientSize());
    const wxColour background = state().chartPanel->GetBackgroundColour();
    empty.SetRGB(wxRect(empty.GetSize()), background.Red(), background.Green(), background.Blue());
    EXPECT_TRUE(SamePixels(wxImage(Wx(file), wxBITMAP_TYPE_PNG), empty));
}

TEST_F(ChartPicture, AFailedWriteIsReportedAndLeavesNothingBehind) {
    StoreRecords(5);
    zek::test::ScratchFolder folder;

    // A folder where the file should go: the picture cannot take its place.
    const fs::path occupied = folder.path() / "wykres.png";
    // A directory of the target's name makes the write fail for the superuser too, so this half
    // needs no condition on the user.
    fs::create_directory(occupied);
    const std::string isFolder = kWriteFailure + occupied.string() + "\n" + std::strerror(EISDIR);
    wxTEST_DIALOG(zek::program::SaveChartPicture(Wx(folder.path())),
                  zek::test::ExpectFileDialog(Wx(occupied)),
                  ExpectMessage(wxID_OK, isFolder.c_str(), "BŁĄD"));
    EXPECT_TRUE(fs::is_directory(occupied));
    // Counts the entries of the folder: one is the directory made above, and a second would be a
    // partly written or temporary file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    // A folder the user may not write into; the superuser may write anywhere.
    if (::geteuid() != 0) {
        const fs::path readOnly = folder.path() / "tylko_do_odczytu";
        fs::create_directory(readOnly);
        // Read and execute rights let the test list the folder and look up names in it, while
        // creating a file there fails with EACCES.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        const fs::path file = readOnly / "wykres.png";
        const std::string denied = kWriteFailure + file.string() + "\n" + std::strerror(EACCES);
        wxTEST_DIALOG(zek::program::SaveChartPicture(Wx(readOnly)),
                      zek::test::ExpectFileDialog(Wx(file)),
                      ExpectMessage(wxID_OK, denied.c_str(), "BŁĄD"));
        EXPECT_TRUE(fs::is_empty(readOnly));
        // Write permission returns before the scratch folder goes. The check above does not stop
        // the test when it fails, so this line is reached either way.
        fs::permissions(readOnly, fs::perms::owner_all);
    }
}

TEST_F(ChartPicture, TheClipboardGetsTheSamePicture) {
    StoreRecords(40);
    zek::program::CopyChartPicture();

    // Declared outside the block because the data is copied into it while the clipboard is open
    // and used after the locker has closed it.
    wxBitmapDataObject pasted;
    {
        wxClipboardLocker clipboard;
        // The locker tells through operator! whether it could open the clipboard, hence the double
        // negation.
        ASSERT_TRUE(!!clipboard);
        ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
        ASSERT_TRUE(wxTheClipboard->GetData(pasted));
    }
    EXPECT_TRUE(SamePixels(pasted.GetBitmap().ConvertToImage(), OffScreenChart()));
}

// The right mouse button on the chart panel, with the user picking `item` of the menu that
// opens; returns whether the item was there and enabled. The menu goes away either way.
bool ChooseFromChartMenu(int item) {
    wxPanel* panel = state().chartPanel;
    bool enabled = false;
    // Runs while the menu opens. It notes whether the item can be chosen, which stays false if no
    // menu opens or the item is not found, and defers the choice itself with CallAfter.
    auto pick = [&](wxMenuEvent& event) {
        wxMenu* menu = event.GetMenu();
        wxMenuItem* entry = menu ? menu->FindItem(item) : nullptr;
        enabled = entry && entry->IsEnabled();
        // The menu is still opening: the choice comes once it is up.
        panel->CallAfter([menu, entry, enabled] {
            // The inner lambda has its own copy of the flag, and a disabled or missing item is not
            // activated. The menu is closed in both cases, since otherwise nobody would end it.
            if (enabled) gtk_menu_item_activate(GTK_MENU_ITEM(entry->GetMenuItem()));
            gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu->m_menu));
        });
    };
    // The lambda has a name because Unbind has to be given the same function object as Bind.
    panel->Bind(wxEVT_MENU_OPEN, pick);
    // A context menu event carries screen coordinates, so the point inside the panel is converted
    // first.
    wxContextMenuEvent click(wxEVT_CONTEXT_MENU, panel->GetId(),
                             panel->ClientToScreen(wxPoint(100, 100)));
    click.SetEventObject(panel);
    // The deferred choice runs while the pop-up menu is up, so the flag is settled and the menu
    // gone when this returns.
    panel->GetEventHandler()->ProcessEvent(click);
    panel->Unbind(wxEVT_MENU_OPEN, pick);
    return enabled;
}

TEST_F(ChartPicture, TheRightButtonMenuCopiesTheChart) {
    {
        // Emptied first, so that a picture found later can only come from the copy made in this
        // test. The block closes the clipboard before the menu needs it.
        wxClipboardLocker clipboard;
        wxTheClipboard->Clear();
    }
    // Without rows the same path finds the item disabled, which shows that the true result below
    // depends on the records.
    EXPECT_FALSE(ChooseFromChartMenu(zek::ui::kMenuCopyChartPicture));
    StoreRecords(40);
    EXPECT_TRUE(ChooseFromChartMenu(zek::ui::kMenuCopyChartPicture));
    wxBitmapDataObject pasted;
    // Opened only after the menu's copy has run, since the program has to open the clipboard for
    // that copy itself.
    wxClipboardLocker clipboard;
    ASSERT_TRUE(wxTheClipboard->GetData(pasted));
    EXPECT_TRUE(SamePixels(pasted.GetBitmap().ConvertToImage(), OffScreenChart()));
}

TEST_F(ChartPicture, TheRightButtonMenuSavesInTheFolderOfTheLastFile) {
    StoreRecords(40);
    zek::test::ScratchFolder folder;
    // Set by hand in place of an earlier save or load; the dialog must start in this folder, which
    // is checked from the offer below.
    state().lastFileDir = Wx(folder.path());
    const fs::path file = folder.path() / "ZEK6418_wykres.png";
    zek::test::ExpectFileDialog answer(Wx(file));
    bool enabled = false;
    // The macro gives back no value, so the result leaves through an assignment inside the
    // statement it runs.
    wxTEST_DIALOG(enabled = ChooseFromChartMenu(zek::ui::kMenuSaveChartPicture), answer);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(answer.offer->directory, Wx(folder.path()));
    EXPECT_TRUE(SamePixels(wxImage(Wx(file), wxBITMAP_TYPE_PNG), OffScreenChart()));
}

TEST_F(ChartPicture, NothingIsTakenWithoutRows) {
    // With no rows the picture is an invalid image, which the save and the copy below have to take
    // without a dialog or a crash.
    EXPECT_FALSE(zek::program::TakeChartPicture().IsOk());
    // No dialog may appear: a testing hook without expectations fails on any.
    wxTestingModalHook noDialog(__FILE__, __LINE__, __WXFUNCTION__);
    zek::program::SaveChartPicture(wxEmptyString);
    zek::program::CopyChartPicture();
    noDialog.CheckUnmetExpectations();
}

}  // namespace

// A stop signal while a modal dialog is open: the program's own signal wiring, in the toolkit
// with real GTK dialogs. The dialog is left as a user would leave it, and the window is asked
// to close only once the dialog has returned, never under it.

#include <csignal>
#include <functional>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "app/shutdown_on_signal.h"
#include "gui_test_support.h"
#include "program/message_box.h"

namespace {

using zek::program::ShowMessageBox;
using zek::test::PumpUntil;

constexpr int kSignalAfterMs = 300;

struct OpenDialog {
    const char* name;
    std::function<int()> show;
    int answer;  // what the code that opened it gets back
};

const OpenDialog kOpenDialogs[] = {
    {"Question",
     [] {
         return ShowMessageBox("Czy usunąć z tabeli wyniki dotychczasowych pomiarów?", "Pytanie",
                               wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
     },
     wxID_NO},
    {"MessageBox",
     [] {
         return ShowMessageBox("Brak danych do zapisu", "Informacja", wxOK | wxICON_INFORMATION);
     },
     wxID_CANCEL},
    {"FileDialog",
     [] {
         return wxFileDialog(nullptr, wxString::FromUTF8("Wybór pliku do odczytu"), "/",
                             "ZEK6418_pomiary", "format TXT (*.txt)|*.txt", wxFD_OPEN)
             .ShowModal();
     },
     wxID_CANCEL},
    {"FolderDialog",
     [] {
         return wxDirDialog(nullptr, wxString::FromUTF8("Wybór katalogu do zapisu"), "/")
             .ShowModal();
     },
     wxID_CANCEL},
};

void PrintTo(const OpenDialog& open, std::ostream* out) { *out << open.name; }

class SignalWithDialogOpen : public testing::TestWithParam<OpenDialog> {};

TEST_P(SignalWithDialogOpen, LeavesTheDialogThenClosesTheWindow) {
    // The main window's stand-in notes the close and stays, so the test goes on.
    auto* window = new wxFrame(nullptr, wxID_ANY, "ZEK6418");
    bool dialogOpen = false;
    bool closed = false;
    bool closedUnderTheDialog = false;
    window->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& close) {
        closed = true;
        closedUnderTheDialog = dialogOpen;
        close.Veto();
    });
    wxTheApp->SetTopWindow(window);
    window->Show();
    {
        zek::app::ShutdownOnSignal shutdown;
        wxTimer signalTimer;
        signalTimer.Bind(wxEVT_TIMER, [](wxTimerEvent&) { std::raise(SIGTERM); });
        signalTimer.StartOnce(kSignalAfterMs);

        dialogOpen = true;
        const int answer = GetParam().show();
        dialogOpen = false;
        EXPECT_EQ(answer, GetParam().answer);
        EXPECT_TRUE(PumpUntil([&] { return closed; })) << "the window was never asked to close";
        EXPECT_FALSE(closedUnderTheDialog);

        // Nothing new waits for an answer on the way out.
        EXPECT_EQ(ShowMessageBox("Błąd otwarcia pliku", "BŁĄD", wxOK | wxICON_ERROR), wxID_CANCEL);
        // A second signal would end the program at once.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction action {};
            ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
            EXPECT_EQ(action.sa_handler, SIG_DFL) << sigabbrev_np(signal);
        }
    }
    window->Destroy();
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Shutdown, SignalWithDialogOpen, testing::ValuesIn(kOpenDialogs),
                         [](const testing::TestParamInfo<OpenDialog>& open) {
                             return std::string(open.param.name);
                         });

}  // namespace

// The main toolbar's commands: search, trigger, refresh, save, load, about.

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "program/obsluga_uart.h"
#include "program/timery.h"
#include "program/program_state.h"
#include "program/message_box.h"
#include "ui/zek6418_frame.h"

using zek::program::FileDialogFolder;
using zek::program::state;

namespace {

constexpr unsigned long kSearchStartWaitMs = 200;
constexpr unsigned long kLoadStopSettleMs = 100;
constexpr unsigned long kLoadStopWaitMs = 400;
constexpr int kTextPage = 0;
constexpr int kGraphicPage = 1;

bool IsRunning(const wxTimer* timer) { return timer && timer->IsRunning(); }

}  // namespace

void ZEK6418Frame::OnSearchPorts(wxCommandEvent& /*event*/) {
    if (IsRunning(state().scanTimer)) Timery().StopScanTimer();
    wxMilliSleep(kSearchStartWaitMs);
    state().link.comPortNumber = 1;
    ObslugaUART().DiscoveryStep();
}

void ZEK6418Frame::OnTriggerMeasurement(wxCommandEvent& /*event*/) {
    // "OK" is there only after a successful search.
    if (state().comStatusCtrl->GetLineText(0).Contains(wxT("OK"))) ObslugaUART().QueueTrigger();
}

void ZEK6418Frame::OnRefresh(wxCommandEvent& /*event*/) {
    const int page = m_modeNotebook->GetSelection();
    if (page == kTextPage) {
        ObslugaUART().ClearTable();
    } else if (page == kGraphicPage) {
        state().chartPanel->Refresh();
    }
}

void ZEK6418Frame::OnSaveFile(wxCommandEvent& /*event*/) {
    ObslugaUART().SaveMeasurements(FileDialogFolder());
}

void ZEK6418Frame::OnLoadFile(wxCommandEvent& /*event*/) {
    auto& s = state();
    if (s.link.linkActive.load() != 0) {
        if (zek::program::ShowMessageBox("Odczyt pliku spowoduje przerwanie bieżących pomiarów\n"
                                    "i usunięcie dotychczasowych wyników. Czy kontynuować?",
                                    "Pytanie",
                                    wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxID_NO) {
            return;
        }
        Timery timers;
        timers.StopRefreshTimer(wxString::FromUTF8("WŁĄCZ"), m_autoRefreshButton);
        timers.StopRxTimer();
        wxMilliSleep(kLoadStopSettleMs);
        s.link.RequestStop();
        wxMilliSleep(kLoadStopWaitMs);
    }
    ObslugaUART().LoadMeasurements(FileDialogFolder());
}

void ZEK6418Frame::OnAbout(wxCommandEvent& /*event*/) {
    zek::program::ShowMessageBox(
        "Program demonstracyjny dla\n"
        "8-kanałowego termometru PC\n"
        "v.1.2\n"
        "\n"
        "opracowanie: zespół projektu ZEK6418\n"
        "https://zek6418.example.org",
        "Informacja o programie", wxOK | wxICON_INFORMATION);
}

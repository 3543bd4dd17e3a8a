// The main toolbar's commands: search, trigger, refresh, save, load, about.

#include <string>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "program/chart_explorer.h"
#include "program/message_box.h"
#include "program/notebook_pages.h"
#include "program/obsluga_uart.h"
#include "program/program_state.h"
#include "program/timery.h"
#include "program/visible_state.h"
#include "ui/zek6418_frame.h"
#include "zek6418_version.h"

using zek::program::FileDialogFolder;
using zek::program::state;

namespace {

// A thermometer still answering the probe of a search just stopped ends its record (about
// 55 ms at 19200 baud) before a new search probes that port again.
constexpr unsigned long kSearchStartWaitMs = 200;

// The timers are null until the window's first activation creates them; null counts as not
// running.
bool IsRunning(const wxTimer* timer) { return timer && timer->IsRunning(); }

}  // namespace

// Starts a search from port 1, even in the middle of one already running. It takes the first
// discovery step itself; OnScanTimer takes the same step on each tick.
void ZEK6418Frame::OnSearchPorts(wxCommandEvent& /*event*/) {
    if (IsRunning(state().scanTimer)) Timery().StopScanTimer();
    // This sleeps on the window's own thread, so no tick, click or repaint is handled during the
    // 200 ms.
    wxMilliSleep(kSearchStartWaitMs);
    state().link.comPortNumber = 1;
    ObslugaUART().DiscoveryStep();
}

// While the status does not allow a trigger, a click queues nothing.
void ZEK6418Frame::OnTriggerMeasurement(wxCommandEvent& /*event*/) {
    if (zek::program::StatusAllowsTrigger()) ObslugaUART().QueueTrigger();
}

// One tool with two meanings: it empties the table on the text page and brings the whole table
// into view on the graphic page.
void ZEK6418Frame::OnRefresh(wxCommandEvent& /*event*/) {
    const int page = m_modeNotebook->GetSelection();
    if (page == zek::program::kTextPage) {
        ObslugaUART().ClearTable();
        ShowSensorState();
    } else if (page == zek::program::kGraphicPage) {
        zek::program::ShowWholeTable();
    }
}

void ZEK6418Frame::OnSaveFile(wxCommandEvent& /*event*/) {
    ObslugaUART().SaveMeasurements(FileDialogFolder());
}

bool ZEK6418Frame::StopMeasuringForLoad() {
    auto& s = state();
    // With no active link there is nothing to interrupt, so no question is asked.
    if (s.link.linkActive.load() == 0) return true;
    // No is the preselected button, so a stray Enter keeps the measurements.
    if (zek::program::ShowMessageBox("Odczyt pliku spowoduje przerwanie bieżących pomiarów\n"
                                     "i usunięcie dotychczasowych wyników. Czy kontynuować?",
                                     "Pytanie",
                                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxID_NO) {
        return false;
    }
    Timery timers;
    // The button's label is the state of the automatic refresh, so it goes to off together with
    // the timer; otherwise AutoRefreshIsOn would still say on.
    timers.StopRefreshTimer(zek::program::AutoRefreshOffLabel(), m_autoRefreshButton);
    timers.StopRxTimer();
    s.link.StopAndWait(zek::link::kWorkerEndBound);
    return true;
}

void ZEK6418Frame::OnLoadFile(wxCommandEvent& /*event*/) {
    if (!StopMeasuringForLoad()) return;
    ObslugaUART().LoadMeasurements(FileDialogFolder());
    ShowSensorState();
}

void ZEK6418Frame::OnAbout(wxCommandEvent& /*event*/) {
    // A named string, because the pointer from c_str() must stay valid while the box is shown.
    const std::string text = std::string(
                                 "Program demonstracyjny dla\n"
                                 "8-kanałowego termometru PC\n"
                                 "v.") +
                             zek::kProgramVersion +
                             "\n"
                             "\n"
                             "opracowanie: zespół projektu ZEK6418\n"
                             "licencja: GPL-3.0-or-later\n"
                             "https://zek6418.example.org";
    zek::program::ShowMessageBox(text.c_str(), "Informacja o programie", wxOK | wxICON_INFORMATION);
}

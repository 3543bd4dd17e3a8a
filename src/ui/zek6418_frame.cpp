#include "ui/zek6418_frame.h"

#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "program/modal_dialog_watch.h"
#include "program/my_thread_uart_rx.h"
#include "program/obsluga_uart.h"
#include "program/program_state.h"
#include "program/remembered_settings.h"
#include "program/message_box.h"
#include "program/timery.h"
#include "ui/control_ids.h"
#include "zek6418_version.h"

using zek::program::state;

ZEK6418Frame::ZEK6418Frame(wxWindow* parent)
    : GUIFrame(parent, wxID_ANY, zek::kProductName, wxDefaultPosition, wxSize(800, 620),
               wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {
    ShareControls(true);
    auto& s = state();
    s.link.linkActive = 0;
    zek::program::WatchModalDialogs();
    Bind(wxEVT_IDLE, &ZEK6418Frame::OnIdle, this);
    RestoreWindow(zek::program::LoadRememberedSettings().window);
    ShowSensorState();
    ShowSensorNames();
}

// The program state outlives the window: what runs after it (a limits change, a line of the
// broker's connection) must find no control rather than a freed one.
ZEK6418Frame::~ZEK6418Frame() { ShareControls(false); }

void ZEK6418Frame::ShareControls(bool shared) {
    auto& s = state();
    s.comStatusCtrl = shared ? m_comStatusText : nullptr;
    s.measurementGrid = shared ? m_measurementGrid : nullptr;
    s.dialogParent = shared ? m_textPage : nullptr;
    s.chartPanel = shared ? m_chartPanel : nullptr;
    s.loadGauge = shared ? m_loadGauge : nullptr;
    s.modeNotebook = shared ? m_modeNotebook : nullptr;
    s.alarmStatusCtrl = shared ? m_alarmStatusText : nullptr;
    s.publishStatusCtrl = shared ? m_publishStatusText : nullptr;
}

void ZEK6418Frame::RestoreWindow(const zek::settings::WindowSettings& window) {
    if (window.width > 0 && window.height > 0) {
        SetSize(FittingSize(wxSize(window.width, window.height)));
        Centre(wxBOTH);
    }
    m_modeNotebook->ChangeSelection(static_cast<size_t>(window.page));
    if (window.maximized) Maximize(true);
}

zek::settings::WindowSettings ZEK6418Frame::WindowToRemember() const {
    // A maximized window keeps the size it had before, to come back to when restored.
    zek::settings::WindowSettings window = state().settings.settings.window;
    window.maximized = IsMaximized();
    if (!window.maximized && !IsIconized()) {
        window.width = GetSize().GetWidth();
        window.height = GetSize().GetHeight();
    }
    window.page = m_modeNotebook->GetSelection() == wxNOT_FOUND ? 0 : m_modeNotebook->GetSelection();
    return window;
}

void ZEK6418Frame::CreateTimers(wxWindow* owner) {
    auto& s = state();
    s.scanTimer = new wxTimer(owner, kScanTimerId);
    owner->Connect(kScanTimerId, wxEVT_TIMER, wxTimerEventHandler(ZEK6418Frame::OnScanTimer));
    s.refreshTimer = new wxTimer(owner, kRefreshTimerId);
    owner->Connect(kRefreshTimerId, wxEVT_TIMER, wxTimerEventHandler(ZEK6418Frame::OnRefreshTimer));
    s.rxTimer = new wxTimer(owner, kRxTimerId);
    owner->Connect(kRxTimerId, wxEVT_TIMER, wxTimerEventHandler(ZEK6418Frame::OnRxTimer));
}

void ZEK6418Frame::OnActivate(wxActivateEvent& /*event*/) {
    // Only the first activation sets up; the timers' existence marks that it has happened.
    // Under a bare X server the activation may come late: every timer user copes with null.
    if (state().scanTimer || closing_) return;
    wxInitAllImageHandlers();
    CreateTimers(this);
    state().workingDir = wxGetCwd();
    CallAfter([this] {
        if (closing_) return;
        const wxString settingsProblem = zek::program::SettingsProblemMessage();
        if (!settingsProblem.empty()) {
            zek::program::ShowMessageBox(settingsProblem, "Ustawienia", wxOK | wxICON_WARNING);
        }
        state().publisher.Start();
        // Sessions cut off earlier are offered in a bar that keeps nothing from starting.
        OfferUnfinishedSessions();
        // The demo start asks for a search as if the plug tool had been clicked.
        if (wxGetEnv(zek::ui::kSearchOnStartVariable, nullptr)) {
            wxCommandEvent click(wxEVT_COMMAND_TOOL_CLICKED, zek::ui::kToolSearch);
            click.SetEventObject(this);
            ProcessWindowEvent(click);
        }
    });
}

void ZEK6418Frame::OnClose(wxCloseEvent& /*event*/) {
    closing_ = true;
    Timery timers;
    auto& s = state();
    if (s.scanTimer && s.scanTimer->IsRunning()) timers.StopScanTimer();
    if (s.refreshTimer && s.refreshTimer->IsRunning())
        timers.StopRefreshTimer(wxEmptyString, nullptr);
    if (s.rxTimer && s.rxTimer->IsRunning()) timers.StopRxTimer();
    // The worker's loop ending is not enough here: the program ends next, so the wait is for
    // the thread itself to be gone.
    s.link.RequestStop();
    s.alarms.LinkDown();
    MyThread_UART_Rx::WaitUntilAllDeleted(zek::link::kWorkerEndBound);
    s.journal.Close();
    s.alarms.Close();
    // "offline" before the window goes, within its bound: the only wait at the close that
    // may meet the network.
    s.publisher.Stop(zek::program::kPublisherCloseBound);
    zek::program::SaveRememberedSettings(WindowToRemember());
    Destroy();
}

void ZEK6418Frame::OnAcknowledgeAlarms(wxCommandEvent& /*event*/) {
    state().alarms.Acknowledge();
}

void ZEK6418Frame::OnAlarmStatusClick(wxMouseEvent& event) {
    state().alarms.Acknowledge();
    event.Skip();
}

void ZEK6418Frame::OnScanTimer(wxTimerEvent& /*event*/) { ObslugaUART().DiscoveryStep(); }

void ZEK6418Frame::OnRxTimer(wxTimerEvent& /*event*/) { ObslugaUART().ProcessReceived(); }

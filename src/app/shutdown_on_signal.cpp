#include "app/shutdown_on_signal.h"

#include <csignal>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

namespace zek::app {

namespace {
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A question is answered "no", so the program changes nothing on its way out; any other
// dialog is cancelled.
int WayOutOf(wxDialog* dialog) {
    const auto* box = dynamic_cast<const wxMessageDialog*>(dialog);
    return box && (box->GetMessageDialogStyle() & wxNO) ? GTK_RESPONSE_NO : GTK_RESPONSE_CANCEL;
}
}  // namespace

ShutdownOnSignal::ShutdownOnSignal() {
    for (const int signal : kStopSignals) {
        sources_.push_back(g_unix_signal_add(signal, &ShutdownOnSignal::OnSignal, this));
    }
    Register();
}

ShutdownOnSignal::~ShutdownOnSignal() {
    Unregister();
    StopListening();
}

int ShutdownOnSignal::OnSignal(void* self) {
    auto& shutdown = *static_cast<ShutdownOnSignal*>(self);
    shutdown.StopListening();
    shutdown.shutdownAsked_ = true;
    // Each dialog answers as the user would to leave it; Exit() then sees it return.
    const std::vector<wxDialog*> open = shutdown.openDialogs_;
    for (wxDialog* dialog : open) {
        GtkWidget* widget = dialog->GetHandle();
        if (widget && GTK_IS_DIALOG(widget)) {
            gtk_dialog_response(GTK_DIALOG(widget), WayOutOf(dialog));
        } else if (dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
        }
    }
    shutdown.CloseWhenNoDialogIsOpen();
    return G_SOURCE_REMOVE;
}

void ShutdownOnSignal::StopListening() {
    if (sources_.empty()) return;
    for (const unsigned source : sources_) g_source_remove(source);
    sources_.clear();
    for (const int signal : kStopSignals) std::signal(signal, SIG_DFL);
}

int ShutdownOnSignal::Enter(wxDialog* dialog) {
    if (shutdownAsked_) return wxID_CANCEL;
    openDialogs_.push_back(dialog);
    return wxID_NONE;
}

void ShutdownOnSignal::Exit(wxDialog* dialog) {
    for (auto open = openDialogs_.begin(); open != openDialogs_.end(); ++open) {
        if (*open != dialog) continue;
        openDialogs_.erase(open);
        break;
    }
    // The dialog's own loop has ended but the code that opened it still runs: the window
    // closes once that code has returned to the main loop.
    if (shutdownAsked_ && openDialogs_.empty()) {
        wxTheApp->CallAfter([this] { CloseWhenNoDialogIsOpen(); });
    }
}

void ShutdownOnSignal::CloseWhenNoDialogIsOpen() {
    if (!openDialogs_.empty()) return;
    if (wxWindow* window = wxTheApp->GetTopWindow()) {
        window->Close();
        // The close asked from outside any toolkit event needs the idle time that deletes
        // the window and ends the main loop.
        wxWakeUpIdle();
    } else {
        wxTheApp->ExitMainLoop();
    }
}

}  // namespace zek::app

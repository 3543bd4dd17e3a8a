#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as closing its window does: the link stops, the
// port gets its settings back and is released. GLib notices the signal and runs the callback
// in the toolkit's main loop, so no work happens inside a signal handler. Open modal dialogs
// are cancelled first and the window is closed once the last of them has returned, so no
// handler still running under a dialog finds its window gone. The first signal gives the
// three back their default action: a second one during the shutdown ends the program at once.

#include <wx/modalhook.h>

#include <vector>

namespace zek::app {

class ShutdownOnSignal : public wxModalDialogHook {
public:
    ShutdownOnSignal();
    ~ShutdownOnSignal() override;
    ShutdownOnSignal(const ShutdownOnSignal&) = delete;
    ShutdownOnSignal& operator=(const ShutdownOnSignal&) = delete;

protected:
    // Once a shutdown is asked for, a dialog about to open returns at once, cancelled.
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    static int OnSignal(void* self);
    void StopListening();
    void CloseWhenNoDialogIsOpen();

    std::vector<unsigned> sources_;
    std::vector<wxDialog*> openDialogs_;
    bool shutdownAsked_ = false;
};

}  // namespace zek::app

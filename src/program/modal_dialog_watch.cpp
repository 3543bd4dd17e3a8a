#include "program/modal_dialog_watch.h"

#include <wx/modalhook.h>

namespace zek::program {

namespace {

// A hook registered after this one (a test's answers) may stand in for a dialog without
// showing it; it is then called first and this one hears of neither end, so the count holds.
class ModalDialogCounter : public wxModalDialogHook {
public:
    int open = 0;

protected:
    int Enter(wxDialog*) override {
        ++open;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { --open; }
};

// Lives as long as the process: the toolkit's list of hooks may go before static objects do.
ModalDialogCounter* counter = nullptr;

}  // namespace

void WatchModalDialogs() {
    if (counter) return;
    counter = new ModalDialogCounter;
    counter->Register();
}

bool ModalDialogOpen() { return counter && counter->open > 0; }

}  // namespace zek::program

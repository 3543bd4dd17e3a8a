#include "app/zek6418_app.h"

#include <wx/icon.h>

#include "app/message_language.h"
#include "app/shutdown_on_signal.h"
#include "ui/zek6418_frame.h"
#include "zek6418_icon.xpm"

ZEK6418App::ZEK6418App() = default;
ZEK6418App::~ZEK6418App() = default;

bool ZEK6418App::OnInit() {
    zek::app::UseDesktopLanguageForMessages();
    // Listening starts before the window exists: a signal that comes while it is being built
    // closes it as soon as the main loop runs. Before this point nothing is open to clean up.
    shutdownOnSignal_ = std::make_unique<zek::app::ShutdownOnSignal>();
    auto* frame = new ZEK6418Frame(nullptr);
    // On Linux the icon comes from an image built into the program, not a resource file.
    frame->SetIcon(wxIcon(zek6418_icon_xpm));
    frame->Show(true);
    return true;
}

int ZEK6418App::OnExit() {
    shutdownOnSignal_.reset();
    return wxApp::OnExit();
}

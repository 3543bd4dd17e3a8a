#include "app/zek6418_app.h"

#include <wx/icon.h>

#include "ui/zek6418_frame.h"
#include "zek6418_icon.xpm"

bool ZEK6418App::OnInit() {
    auto* frame = new ZEK6418Frame(nullptr);
    // On Linux the icon comes from an image built into the program, not a resource file.
    frame->SetIcon(wxIcon(zek6418_icon_xpm));
    frame->Show(true);
    return true;
}

#pragma once

#include <wx/app.h>

class ZEK6418App : public wxApp {
public:
    // Builds and shows the main window. The toolkit's command-line parsing is never started:
    // main() has answered the command line before the toolkit began.
    bool OnInit() override;
};

wxDECLARE_APP(ZEK6418App);

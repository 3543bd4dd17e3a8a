#pragma once

#include <memory>

#include <wx/app.h>

namespace zek::app {
class ShutdownOnSignal;
}

class ZEK6418App : public wxApp {
public:
    ZEK6418App();
    ~ZEK6418App() override;

    // Builds and shows the main window. The toolkit's command-line parsing is never started:
    // main() has answered the command line before the toolkit began.
    bool OnInit() override;
    int OnExit() override;

private:
    std::unique_ptr<zek::app::ShutdownOnSignal> shutdownOnSignal_;
};

wxDECLARE_APP(ZEK6418App);

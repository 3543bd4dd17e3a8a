// Runs the GUI tests inside an initialised toolkit with an active event loop. Toolkit
// assertions become test failures instead of dialogs.

#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "support/scratch_folder.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_str() << ": "
                                          << cond.utf8_str() << " " << msg.utf8_str();
}

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
    int OnRun() override {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        return RUN_ALL_TESTS();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing tests must work without a display (test discovery at build time).
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // No desktop session here: keep GTK's settings in memory instead of asking dconf.
    setenv("GSETTINGS_BACKEND", "memory", 0);
    // The session journal runs in every test, into a folder of this run's own; a test of the
    // journal itself points it elsewhere.
    const zek::test::ScratchFolder journals;
    setenv("ZEK6418_JOURNAL_DIR", journals.path().c_str(), 1);
    unsetenv("ZEK6418_JOURNAL");
    // The settings file too: never the user's own. Each test starts without one
    // (ResetProgramState); a test of the settings writes its own.
    const zek::test::ScratchFolder settings;
    setenv("ZEK6418_CONFIG", (settings.path() / "zek6418.conf").c_str(), 1);
    wxSetAssertHandler(FailOnAssert);
    wxApp::SetInstance(new GuiTestApp);
    return wxEntry(argc, argv);
}

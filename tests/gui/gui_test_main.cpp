// Runs the GUI tests inside an initialised toolkit with an active event loop. Toolkit
// assertions become test failures instead of dialogs.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include "serial/port_registry.h"
#include "support/scratch_folder.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_str() << ": "
                                          << cond.utf8_str() << " " << msg.utf8_str();
}

// The toolkit's own log messages: a warning or an error fails the running test, and none waits
// for a message box at the program's end, when the display may already be closed.
class FailOnLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& message,
                     const wxLogRecordInfo& info) override {
        if (level <= wxLOG_Warning) {
            ADD_FAILURE_AT(info.filename ? info.filename : "", info.line)
                << "wx log in " << (info.func ? info.func : "") << ": " << message.utf8_str();
        } else {
            wxLog::DoLogRecord(level, message, info);
        }
    }
    void DoLogText(const wxString& message) override {
        fprintf(stderr, "%s\n", message.utf8_str().data());
    }
};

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
    // No machine port, ever: a test names its pseudo-terminals for a while (ScopedPorts) and
    // gives back this empty list, also to a receive worker that still reopens COM1 then.
    setenv(zek::serial::kPortsVariable, "", 1);
    // Alarms never reach the desktop running the tests: no session bus (a test of the
    // notifications brings its own) and a sound driver that does not exist, so the alarm
    // sound always falls back to the bell.
    const zek::test::ScratchFolder runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("CANBERRA_DRIVER", "zek6418-tests-play-no-sound", 1);
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new FailOnLog);
    wxApp::SetInstance(new GuiTestApp);
    return wxEntry(argc, argv);
}

#pragma once
// Running GUI tests inside the toolkit: an event pump with a deadline, a main window fixture,
// and modal dialogs answered by wxTEST_DIALOG (wx/testing.h) instead of a person.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <gdk/gdk.h>

#include "program/my_thread_uart_rx.h"
#include "program/program_state.h"
#include "ui/zek6418_frame.h"

namespace zek::test {

// How long a test waits for a condition before it fails: long enough for a machine busy with a
// build beside the tests. A passing test never waits this long.
inline constexpr std::chrono::milliseconds kWaitLimit{20000};

// Dispatches events (timers, paints, queued calls, pending deletions) until `done` holds or the
// time is up.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = kWaitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        while (loop && loop->Pending()) loop->Dispatch();
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
        }
        if (!done()) wxMilliSleep(2);
    }
    return true;
}

// Pumps until the window has settled: the X server has handled every request made so far (so
// the exposures it owes have come), and `paints` has not moved for `quiet`. A paint that a
// page turn or a new size still owes the window comes before this returns, not later.
inline bool PumpUntilSettled(const int& paints,
                             std::chrono::milliseconds quiet = std::chrono::milliseconds(300)) {
    int seen = paints;
    auto still = std::chrono::steady_clock::now();
    return PumpUntil([&] {
        gdk_display_sync(gdk_display_get_default());
        const auto now = std::chrono::steady_clock::now();
        if (paints != seen) {
            seen = paints;
            still = now;
        }
        return now - still >= quiet;
    });
}

inline void PumpFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; },
              duration + std::chrono::seconds(1));
}

// The timers belong to a window that a test destroys; a later test in the same process must
// not inherit them.
inline void ForgetTimers() {
    auto& s = zek::program::state();
    for (wxTimer** timer : {&s.scanTimer, &s.refreshTimer, &s.rxTimer}) {
        if (*timer) {
            (*timer)->Stop();
            delete *timer;
            *timer = nullptr;
        }
    }
}

// A click on a tool of either toolbar, as the toolbar delivers it to the frame.
inline void ClickTool(wxFrame* frame, int toolId) {
    wxCommandEvent click(wxEVT_COMMAND_TOOL_CLICKED, toolId);
    click.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(click);
}

// What one test leaves in the program-wide state must not reach the next one.
inline void ResetProgramState() {
    auto& s = zek::program::state();
    s.table = zek::measure::MeasurementTable();
    s.lastFileDir.clear();
    s.workingDir.clear();
    // The chart's cached readings and picture belong to the table just replaced.
    s.chart = zek::program::ChartState{};
    s.link.comPortNumber = 0;
    // A fresh journal, also after a test that found its folder untrusted for the run.
    s.journal.Close();
    s.journal = zek::measure::SessionRecorder();
    s.fullTableNotice.Rearm();
    // Whatever an earlier window wrote at its close.
    if (const char* settingsFile = std::getenv("ZEK6418_CONFIG")) std::remove(settingsFile);
}

inline void Activate(wxFrame* frame) {
    wxActivateEvent activate(wxEVT_ACTIVATE, true, frame->GetId());
    activate.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(activate);
}

// A shown main window, activated by hand: under Xvfb without a window manager the toolkit's
// own activation may come late or never.
template <class Frame = ZEK6418Frame>
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        BeforeWindow();
        frame = new Frame(nullptr);
        frame->Show(true);
        Activate(frame);
        PumpFor(std::chrono::milliseconds(20));
    }
    void TearDown() override {
        zek::program::state().link.RequestStop();
        // The process may end after this test: the receive thread itself must be gone, not only
        // its loop. One that has left its loop but not yet deleted itself meets a toolkit whose
        // thread bookkeeping is already freed, and crashes.
        EXPECT_TRUE(MyThread_UART_Rx::WaitUntilAllDeleted(kWaitLimit));
        ForgetTimers();
        if (frame) frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); });
        // An activation that reaches the window on its way out (late on a busy X server) makes
        // its timers anew; left behind, the next test's window would take them over and
        // their ticks would go to this deleted window.
        ForgetTimers();
    }
    // What a test prepares for the window to find as it opens (its settings file).
    virtual void BeforeWindow() {}
    Frame* frame = nullptr;
};

}  // namespace zek::test

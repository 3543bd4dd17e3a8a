#pragma once
// Running GUI tests inside the toolkit: an event pump with a deadline, a main window fixture,
// and modal dialogs answered by wxTEST_DIALOG (wx/testing.h) instead of a person.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "program/program_state.h"
#include "ui/zek6418_frame.h"

namespace zek::test {

// Dispatches events (timers, paints, queued calls, pending deletions) until `done` holds or the
// time is up.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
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
        frame = new Frame(nullptr);
        frame->Show(true);
        Activate(frame);
        PumpFor(std::chrono::milliseconds(20));
    }
    void TearDown() override {
        auto& link = zek::program::state().link;
        link.RequestStop();
        // A worker still running when the process ends would meet a toolkit already gone.
        EXPECT_TRUE(PumpUntil([&] { return !link.gate.AnyWorkerRunning(); }));
        ForgetTimers();
        if (frame) frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); });
    }
    Frame* frame = nullptr;
};

}  // namespace zek::test

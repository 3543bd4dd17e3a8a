#pragma once
// A journey: the real main window, shown and activated, driven through its toolbar, its
// notebook and its button as a user drives them, with the modal dialogs answered by the test
// (wxTEST_DIALOG) and every wait a wait for a condition.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "gui/gui_test_support.h"
#include "screenshot.h"
#include "program/program_state.h"
#include "ui/control_ids.h"

namespace zek::test {

// How long "nothing more arrives" is watched for: several ticks of the record processing.
inline constexpr std::chrono::milliseconds kQuietWindow{300};

// What the chart panel showed right after a timed redraw, and of how many rows.
struct TimedRedraw {
    wxImage picture;
    std::size_t rows = 0;         // filled rows of the table
    std::size_t chartedRows = 0;  // rows the chart read
};

// The main window as the program builds it; it also keeps the picture of every timed redraw.
class JourneyFrame : public ZEK6418Frame {
public:
    explicit JourneyFrame(wxWindow* parent) : ZEK6418Frame(parent) {}

    std::vector<TimedRedraw> timedRedraws;

    wxButton* autoRefreshButton() const { return m_autoRefreshButton; }

protected:
    void OnRefreshTimer(wxTimerEvent& event) override {
        ZEK6418Frame::OnRefreshTimer(event);
        // Only a tick that drew arms the next one.
        const auto& s = program::state();
        if (s.refreshTimer->IsRunning()) {
            timedRedraws.push_back({ReadBackWindow(s.chartPanel), s.table.RowCount(),
                                    static_cast<std::size_t>(s.chart.scale.range.chartPoints)});
        }
    }
};

// A path as the toolkit's dialogs take it.
inline wxString WxPath(const std::filesystem::path& path) {
    return wxString::FromUTF8(path.string());
}

class Journey : public MainWindowTest<JourneyFrame> {
protected:
    using Clock = std::chrono::steady_clock;

    void Click(int toolId) { ClickTool(frame, toolId); }

    void ClickAutoRefresh() {
        wxButton* button = frame->autoRefreshButton();
        wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    // The page tab as the user clicks it: the notebook sends its page events.
    static void TurnToPage(int page) { program::state().modeNotebook->SetSelection(page); }

    static wxString Status() { return program::state().comStatusCtrl->GetValue(); }

    // The user clicks the search tool and watches the status field until it reads `status`;
    // then the link must come up.
    testing::AssertionResult SearchFinds(const char* status) {
        Click(ui::kToolSearch);
        const wxString wanted = wxString::FromUTF8(status);
        if (!PumpUntil([&] { return Status() == wanted; }, kWaitLimit)) {
            return testing::AssertionFailure() << "the status reads \"" << Status().utf8_str()
                                               << "\", not \"" << status << "\"";
        }
        if (!PumpUntil([] { return program::state().link.linkActive.load() == 1; }, kWaitLimit)) {
            return testing::AssertionFailure() << "no link after \"" << status << "\"";
        }
        return testing::AssertionSuccess();
    }

    static bool WaitForRows(std::size_t rows, std::chrono::milliseconds timeout = kWaitLimit) {
        return PumpUntil([rows] { return program::state().table.RowCount() >= rows; }, timeout);
    }

    // The window still handles its events: a call posted to it runs.
    bool Responds() {
        bool ran = false;
        frame->CallAfter([&ran] { ran = true; });
        return PumpUntil([&ran] { return ran; }, kWaitLimit);
    }

    // A figure worth reading in the test's output and its XML report.
    void Report(const std::string& key, long long value) {
        RecordProperty(key, std::to_string(value));
        std::cout << "[ journey  ] " << key << " = " << value << std::endl;
    }
};

}  // namespace zek::test

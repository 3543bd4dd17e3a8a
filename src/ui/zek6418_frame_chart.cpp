// The graphic page: when the chart is drawn, which sensor lines it shows, the automatic
// refresh, whose state is the label of its button, and the mouse exploring the chart.

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "chart/chart_palette.h"
#include "measure/sensor_names.h"
#include "program/chart_explorer.h"
#include "program/chart_picture_export.h"
#include "program/measurement_grid_table.h"
#include "program/notebook_pages.h"
#include "program/program_state.h"
#include "program/timery.h"
#include "program/visible_state.h"
#include "program/wykresy.h"
#include "ui/chart_menu.h"
#include "ui/control_ids.h"
#include "ui/sensor_names_dialog.h"
#include "ui/zek6418_frame.h"

using zek::program::state;

namespace {

using zek::program::AutoRefreshIsOn;

void ArmRefreshTick() {
    if (state().refreshTimer) state().refreshTimer->StartOnce(kRefreshIntervalMs);
}

std::uint32_t SensorBit(int sensor) {
    return zek::chart::channelBits[static_cast<std::size_t>(sensor - 1)];
}

// Sensor tool `sensor` (1 to 8) flips its line, for a click of its own tool only.
bool ToggleSensor(wxCommandEvent& event, int sensor) {
    if (event.GetId() != zek::ui::kToolSensor1 + sensor - 1) return false;
    state().chart.channelMask ^= static_cast<std::int32_t>(SensorBit(sensor));
    state().chartPanel->Refresh();
    event.Skip();
    return true;
}

// The chart of the rows in view, following new rows while `live`, with the readout over it.
void DrawExploredChart(wxDC& dc, bool live) {
    zek::program::FollowTableRows(live);
    Wykresy().DrawChart(dc);
    Wykresy().DrawReadout(dc);
}

zek::chart::PixelPoint PointerAt(const wxMouseEvent& event) {
    return {event.GetX(), event.GetY()};
}

void ZoomWithWheel(const wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) return;
    zek::program::ZoomChartAt(
        PointerAt(event), static_cast<double>(event.GetWheelRotation()) / event.GetWheelDelta());
}

void GrabRows(const wxMouseEvent& event) {
    wxPanel* panel = state().chartPanel;
    if (zek::program::StartChartPan(PointerAt(event)) && !panel->HasCapture()) {
        panel->CaptureMouse();
    }
}

void LetGoOfRows() {
    zek::program::EndChartPan();
    wxPanel* panel = state().chartPanel;
    if (panel->HasCapture()) panel->ReleaseMouse();
}

void MovePointer(const wxMouseEvent& event) {
    if (event.LeftIsDown()) zek::program::PanChartTo(event.GetX());
    zek::program::PointChartAt(PointerAt(event));
}

}  // namespace

void ZEK6418Frame::ShowSensorState() {
    const auto mask = static_cast<std::uint32_t>(state().chart.channelMask);
    for (int sensor = 1; sensor <= static_cast<int>(zek::chart::kSensorCount); ++sensor) {
        const int id = zek::ui::kToolSensor1 + sensor - 1;
        const bool on = (mask & SensorBit(sensor)) != 0;
        if (m_sensorToolBar->GetToolState(id) != on) m_sensorToolBar->ToggleTool(id, on);
    }
}

void ZEK6418Frame::ShowSensorNames() {
    const auto& names = state().sensorNames;
    for (std::size_t sensor = 0; sensor < zek::chart::kSensorCount; ++sensor) {
        const std::string& name = names[sensor];
        const int id = zek::ui::kToolSensor1 + static_cast<int>(sensor);
        const wxString help =
            wxString::FromUTF8(zek::measure::WithName(zek::measure::SensorTag(sensor), " — ", name));
        m_sensorToolBar->SetToolShortHelp(id, help);
        // The tool's label is the name assistive technology reads: it says what the tooltip does.
        if (wxToolBarToolBase* tool = m_sensorToolBar->FindById(id)) tool->SetLabel(help);
        const std::size_t column = zek::measure::kFirstSensorColumn + sensor;
        m_measurementGrid->SetColLabelValue(
            static_cast<int>(column),
            wxString::FromUTF8(zek::measure::WithName(zek::measure::columnTitles[column], " ", name)));
    }
    SizeGridToData();
    m_textPage->Layout();
    // The chart's legend names them too: its picture is composed again.
    state().chart.composedKey = {};
    state().chartPanel->Refresh();
}

void ZEK6418Frame::OnSensorSettings(wxCommandEvent& /*event*/) {
    if (const auto chosen = zek::ui::AskSensorSettings(
            this, {state().sensorNames, state().alarms.Limits()})) {
        state().sensorNames = chosen->names;
        ShowSensorNames();
        state().alarms.ApplyLimits(chosen->limits);
    }
}

void ZEK6418Frame::OnPageChanged(wxNotebookEvent& event) {
    ShowSensorState();
    // The grid was left alone while hidden.
    if (event.GetSelection() == zek::program::kTextPage) zek::program::RefreshMeasurementGrid();
    if (event.GetOldSelection() == zek::program::kTextPage) state().chartPanel->Refresh();
    event.Skip();
}

void ZEK6418Frame::OnPreviousPage(wxCommandEvent& /*event*/) {
    m_modeNotebook->AdvanceSelection(false);
}

void ZEK6418Frame::OnNextPage(wxCommandEvent& /*event*/) { m_modeNotebook->AdvanceSelection(true); }

void ZEK6418Frame::OnChartPaint(wxPaintEvent& event) {
    wxPaintDC dc(state().chartPanel);
    DrawExploredChart(dc, AutoRefreshIsOn(*m_autoRefreshButton));
    event.Skip();
}

void ZEK6418Frame::OnChartSize(wxSizeEvent& event) {
    state().chartPanel->Refresh();
    event.Skip();
}

void ZEK6418Frame::OnChartContextMenu(wxContextMenuEvent& /*event*/) {
    const std::unique_ptr<wxMenu> menu = zek::ui::MakeChartMenu();
    const int chosen = m_chartPanel->GetPopupMenuSelectionFromUser(*menu);
    if (const auto axis = zek::ui::ChosenAxis(chosen)) {
        zek::program::ShowChartAxis(*axis);
        return;
    }
    switch (chosen) {
        case zek::ui::kMenuSaveChartPicture:
            zek::program::SaveChartPicture(zek::program::FileDialogFolder());
            break;
        case zek::ui::kMenuCopyChartPicture:
            zek::program::CopyChartPicture();
            break;
        default:
            break;
    }
}

void ZEK6418Frame::OnChartMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOUSEWHEEL) {
        ZoomWithWheel(event);
    } else if (type == wxEVT_LEFT_DOWN) {
        GrabRows(event);
    } else if (type == wxEVT_LEFT_UP) {
        LetGoOfRows();
    } else if (type == wxEVT_LEFT_DCLICK) {
        zek::program::ShowWholeTable();
    } else if (type == wxEVT_MOTION) {
        MovePointer(event);
    } else if (type == wxEVT_LEAVE_WINDOW) {
        zek::program::ForgetChartPointer();
    }
    event.Skip();
}

void ZEK6418Frame::OnChartCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
    zek::program::EndChartPan();
}

// The toolkit flips a check tool by itself; the tools are set from the mask all the same,
// so a tool and its line cannot disagree.
void ZEK6418Frame::FlipSensor(wxCommandEvent& event, int sensor) {
    if (ToggleSensor(event, sensor)) ShowSensorState();
}

void ZEK6418Frame::OnSensor1(wxCommandEvent& event) { FlipSensor(event, 1); }
void ZEK6418Frame::OnSensor2(wxCommandEvent& event) { FlipSensor(event, 2); }
void ZEK6418Frame::OnSensor3(wxCommandEvent& event) { FlipSensor(event, 3); }
void ZEK6418Frame::OnSensor4(wxCommandEvent& event) { FlipSensor(event, 4); }
void ZEK6418Frame::OnSensor5(wxCommandEvent& event) { FlipSensor(event, 5); }
void ZEK6418Frame::OnSensor6(wxCommandEvent& event) { FlipSensor(event, 6); }
void ZEK6418Frame::OnSensor7(wxCommandEvent& event) { FlipSensor(event, 7); }
void ZEK6418Frame::OnSensor8(wxCommandEvent& event) { FlipSensor(event, 8); }

void ZEK6418Frame::OnAutoRefresh(wxCommandEvent& event) {
    if (!AutoRefreshIsOn(*m_autoRefreshButton)) {
        state().chartPanel->Refresh();
        m_autoRefreshButton->SetLabel(zek::program::AutoRefreshOnLabel());
        ArmRefreshTick();
    } else {
        m_autoRefreshButton->SetLabel(zek::program::AutoRefreshOffLabel());
        if (state().refreshTimer) state().refreshTimer->Stop();
    }
    event.Skip();
}

void ZEK6418Frame::OnRefreshTimer(wxTimerEvent& /*event*/) {
    // A tick already due when the refresh was switched off finds it off.
    if (!AutoRefreshIsOn(*m_autoRefreshButton)) return;
    wxClientDC dc(state().chartPanel);
    DrawExploredChart(dc, true);
    // The next tick is armed only after this drawing, so ticks never pile up.
    ArmRefreshTick();
}

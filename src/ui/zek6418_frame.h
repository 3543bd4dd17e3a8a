#pragma once
// ZEK6418Frame: the main window. GUIFrame builds it; this class gives the controls their
// behaviour. Its work lives in the operation classes and the core; the handlers wire.

#include <vector>

#include "measure/session_offers.h"
#include "settings/settings.h"
#include "ui/gui_frame.h"

class wxIdleEvent;
class wxTimerEvent;

namespace zek::ui {
// Set (to anything), the window searches for the thermometer as soon as it is up.
inline constexpr const char* kSearchOnStartVariable = "ZEK6418_SEARCH_ON_START";
}  // namespace zek::ui

class ZEK6418Frame : public GUIFrame {
public:
    explicit ZEK6418Frame(wxWindow* parent);
    ~ZEK6418Frame() override;

    // Creates the three program-wide timers, owned by `owner`, each tick routed by its id.
    void CreateTimers(wxWindow* owner);

protected:
    void OnActivate(wxActivateEvent& event) override;
    void OnClose(wxCloseEvent& event) override;

    // Main toolbar.
    void OnSearchPorts(wxCommandEvent& event) override;
    void OnTriggerMeasurement(wxCommandEvent& event) override;
    void OnRefresh(wxCommandEvent& event) override;
    void OnSaveFile(wxCommandEvent& event) override;
    void OnLoadFile(wxCommandEvent& event) override;
    void OnAbout(wxCommandEvent& event) override;
    void OnSensorSettings(wxCommandEvent& event) override;
    void OnAcknowledgeAlarms(wxCommandEvent& event) override;
    void OnAlarmStatusClick(wxMouseEvent& event) override;

    // Graphic page.
    void OnPageChanged(wxNotebookEvent& event) override;
    void OnChartPaint(wxPaintEvent& event) override;
    void OnChartSize(wxSizeEvent& event) override;
    // The right mouse button on the chart: its menu, the picture to a file or the clipboard.
    void OnChartContextMenu(wxContextMenuEvent& event) override;
    void OnChartMouse(wxMouseEvent& event) override;
    void OnChartCaptureLost(wxMouseCaptureLostEvent& event) override;
    void OnSensor1(wxCommandEvent& event) override;
    void OnSensor2(wxCommandEvent& event) override;
    void OnSensor3(wxCommandEvent& event) override;
    void OnSensor4(wxCommandEvent& event) override;
    void OnSensor5(wxCommandEvent& event) override;
    void OnSensor6(wxCommandEvent& event) override;
    void OnSensor7(wxCommandEvent& event) override;
    void OnSensor8(wxCommandEvent& event) override;
    void OnAutoRefresh(wxCommandEvent& event) override;
    void OnPreviousPage(wxCommandEvent& event) override;
    void OnNextPage(wxCommandEvent& event) override;

    // The offer of a cut-off session answered.
    void OnSessionOffer(wxCommandEvent& event) override;

    // Each sensor tool pressed exactly while its line is on.
    void ShowSensorState();
    // The sensor names in the tools' tooltips and the table's column titles.
    void ShowSensorNames();

    // Timer ticks; virtual so that tests can see which one a tick reached.
    virtual void OnScanTimer(wxTimerEvent& event);
    virtual void OnRefreshTimer(wxTimerEvent& event);
    virtual void OnRxTimer(wxTimerEvent& event);

private:
    // Set by the close: a search asked for before it, still queued, must not start a link
    // that nobody stops any more.
    bool closing_ = false;
    // At start: offers, in the bar above the pages, the rows of every session cut off
    // earlier, newest first; a journal folder that is not the user's alone turns the journal
    // off instead.
    void OfferUnfinishedSessions();
    void ShowNextSessionOffer();
    // Cut-off sessions still to be answered, newest first.
    std::vector<zek::measure::SessionOffer> sessionOffers_;
    // Before the table is replaced while measuring: asks, and on yes stops measuring; false
    // when the user keeps measuring.
    bool StopMeasuringForLoad();
    // A journal warning or the full table's notice waits here for a moment with no modal dialog open.
    void OnIdle(wxIdleEvent& event);
    void FlipSensor(wxCommandEvent& event, int sensor);
    // Gives the program state the window's controls, or takes them back.
    void ShareControls(bool shared);
    // The remembered size (within the screen and the window's minimum), page and maximized
    // state.
    void RestoreWindow(const zek::settings::WindowSettings& window);
    zek::settings::WindowSettings WindowToRemember() const;
};

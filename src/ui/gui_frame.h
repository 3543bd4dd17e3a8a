#pragma once
// GUIFrame: the layout of the main window. It builds every control, connects every event to a
// virtual handler whose default only passes the event on, and disconnects them again when it
// goes. Behaviour lives in ZEK6418Frame.

#include <wx/frame.h>
#include <wx/notebook.h>

class wxBoxSizer;
class wxButton;
class wxGauge;
class wxGrid;
class wxInfoBar;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

class GUIFrame : public wxFrame {
public:
    GUIFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
             const wxSize& size, long style);
    ~GUIFrame() override;

protected:
    wxToolBar* m_mainToolBar = nullptr;
    wxNotebook* m_modeNotebook = nullptr;
    wxPanel* m_textPage = nullptr;
    wxStaticText* m_titleText = nullptr;
    wxGrid* m_measurementGrid = nullptr;
    wxTextCtrl* m_comStatusText = nullptr;
    wxStaticText* m_portSettingsText = nullptr;
    wxPanel* m_graphicPage = nullptr;
    wxPanel* m_chartPanel = nullptr;
    wxToolBar* m_sensorToolBar = nullptr;
    wxStaticText* m_autoRefreshText = nullptr;
    wxButton* m_autoRefreshButton = nullptr;
    wxGauge* m_loadGauge = nullptr;
    // Above the pages: the offer of a cut-off session, which blocks nothing while it waits.
    wxInfoBar* m_sessionOfferBar = nullptr;
    // The alarms on, at the window's bottom; a click acknowledges them.
    wxPanel* m_alarmStatusPanel = nullptr;
    wxStaticText* m_alarmStatusText = nullptr;
    // Beside it: the broker's connection while the window publishes.
    wxStaticText* m_publishStatusText = nullptr;

    // Columns and row numbers wide enough for the widest data and the column titles, never
    // under the given widths.
    void SizeGridToData();
    // `wanted` within the screen's work area and never under the window's minimum.
    wxSize FittingSize(const wxSize& wanted) const;

    virtual void OnActivate(wxActivateEvent& event) { event.Skip(); }
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnSearchPorts(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTriggerMeasurement(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRefresh(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSaveFile(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLoadFile(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAbout(wxCommandEvent& event) { event.Skip(); }
    // The gear tool and Ctrl+,: the sensors' names.
    virtual void OnSensorSettings(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPageChanged(wxNotebookEvent& event) { event.Skip(); }
    // Ctrl+Shift+A or a click on the alarms' status line: the user has seen the alarms.
    virtual void OnAcknowledgeAlarms(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAlarmStatusClick(wxMouseEvent& event) { event.Skip(); }
    virtual void OnChartPaint(wxPaintEvent& event) { event.Skip(); }
    virtual void OnChartSize(wxSizeEvent& event) { event.Skip(); }
    virtual void OnChartContextMenu(wxContextMenuEvent& event) { event.Skip(); }
    // The wheel, the left button and the pointer's moves over the chart panel.
    virtual void OnChartMouse(wxMouseEvent& event) { event.Skip(); }
    virtual void OnChartCaptureLost(wxMouseCaptureLostEvent& event) { event.Skip(); }
    virtual void OnSensor1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSensor2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSensor3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSensor4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSensor5(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSensor6(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSensor7(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSensor8(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAutoRefresh(wxCommandEvent& event) { event.Skip(); }
    // Ctrl+PageUp and Ctrl+PageDown.
    virtual void OnPreviousPage(wxCommandEvent& event) { event.Skip(); }
    virtual void OnNextPage(wxCommandEvent& event) { event.Skip(); }
    // "Wczytaj" or "Pomiń" on the offer of a cut-off session.
    virtual void OnSessionOffer(wxCommandEvent& event) { event.Skip(); }

private:
    void BuildMainToolBar(wxBoxSizer* mainSizer);
    void BuildSessionOfferBar(wxBoxSizer* mainSizer);
    void BuildTextPage();
    void BuildGraphicPage();
    void SetUpGrid();
    // The smallest window and the default one: whole controls, the whole table in view.
    void FitWindowToTable();
    static void FitBothLabels(wxButton* button);
    // Ctrl+S, Ctrl+O, Ctrl+comma, Ctrl+PageUp, Ctrl+PageDown.
    void BindKeyboard();
    // One connection table serves both directions, so Connect and Disconnect cannot drift apart.
    void WireEvents(bool connect);
};

#pragma once
// ZEK6418Frame: the main window. GUIFrame builds it; this class gives the controls their
// behaviour. Its work lives in the operation classes and the core; the handlers wire.

#include "ui/gui_frame.h"

class wxTimerEvent;

class ZEK6418Frame : public GUIFrame {
public:
    explicit ZEK6418Frame(wxWindow* parent);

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

    // Timer ticks; virtual so that tests can see which one a tick reached.
    virtual void OnScanTimer(wxTimerEvent& event);
    virtual void OnRefreshTimer(wxTimerEvent& event);
    virtual void OnRxTimer(wxTimerEvent& event);
};

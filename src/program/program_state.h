#pragma once
// The program-wide state: one instance, reached through state(). The operation classes
// (CComm, ObslugaUART, Timery, Wykresy) keep no data of their own and work on this.

#include <wx/string.h>

#include "link/link_shared.h"
#include "measure/measurement_table.h"
#include "measure/sensor_names.h"
#include "measure/session_recorder.h"
#include "program/alarm_watch.h"
#include "program/chart_state.h"
#include "program/full_table_notice.h"
#include "program/window_publisher.h"
#include "settings/settings_file.h"

class wxGauge;
class wxGrid;
class wxNotebook;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class wxTimer;
class wxWindow;

namespace zek::program {

struct ProgramState {
    // Controls owned by the main window, published by its constructor; GUI thread only.
    wxTextCtrl* comStatusCtrl = nullptr;
    wxGrid* measurementGrid = nullptr;
    wxWindow* dialogParent = nullptr;
    wxPanel* chartPanel = nullptr;
    wxGauge* loadGauge = nullptr;
    wxNotebook* modeNotebook = nullptr;
    // The alarms' status line at the window's bottom.
    wxStaticText* alarmStatusCtrl = nullptr;
    // The broker's connection, beside the alarms' status line.
    wxStaticText* publishStatusCtrl = nullptr;

    // Created at the main window's first activation; null before it.
    wxTimer* scanTimer = nullptr;
    wxTimer* refreshTimer = nullptr;
    wxTimer* rxTimer = nullptr;

    wxString workingDir;
    // The folder of the last save or load, also one remembered from an earlier run.
    wxString lastFileDir;
    // The settings file as read at start, written back at the close.
    settings::LoadedSettings settings;
    measure::SensorNames sensorNames;

    // What the GUI thread shares with the receive worker: comPortNumber, baudIndex,
    // linkActive, the receive ring, the transmit buffer and the park handshake. It outlives
    // every worker, so nothing ever points at a worker that has already ended.
    link::LinkShared link;

    // The measurements and the rowCount cursor.
    measure::MeasurementTable table;
    // Every row the record parser stores, also on disk.
    measure::SessionRecorder journal;
    // Tells the user once when the full table begins to drop its oldest rows.
    FullTableNotice fullTableNotice;

    ChartState chart;
    // The alarms of the live records.
    AlarmWatch alarms;
    // The live records and alarm states to the broker the settings file names, if any.
    WindowPublisher publisher;
};

ProgramState& state();

// Where a file dialog starts: the folder of the last file chosen, else the start folder; a
// remembered folder that no longer exists gives the home folder.
wxString FileDialogFolder();

}  // namespace zek::program

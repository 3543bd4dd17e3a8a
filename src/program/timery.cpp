/*
 * Starts and stops the timers held in the program state. Starting the receive timer also resets
 * the link's ring, and does so before the first tick can read from it.
 */
#include "program/timery.h"

#include <wx/timer.h>
#include <wx/window.h>

#include "program/program_state.h"

using zek::program::state;

void Timery::StartScanTimer(int intervalMs) {
    // Starting a timer that already runs restarts it, so a repeated call puts the single tick off.
    if (state().scanTimer) state().scanTimer->Start(intervalMs, wxTIMER_ONE_SHOT);
}

void Timery::StopScanTimer() {
    if (state().scanTimer) state().scanTimer->Stop();
}

void Timery::StopRefreshTimer(const wxString& label, wxWindow* button) {
    if (button) button->SetLabel(label);
    if (state().refreshTimer) state().refreshTimer->Stop();
}

void Timery::StartRxTimer(int intervalMs) {
    {
        // A worker may already run: the ring is touched only while it is parked.
        zek::link::ParkedScope parked(state().link.gate);
        state().link.ring.Reset();
    }
    if (state().rxTimer) state().rxTimer->Start(intervalMs, wxTIMER_CONTINUOUS);
}

void Timery::StopRxTimer() {
    if (state().rxTimer) state().rxTimer->Stop();
}

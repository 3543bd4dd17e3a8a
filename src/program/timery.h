#pragma once
// Timery: start and stop of the three program-wide timers. No data of its own; every
// operation is a no-op while its timer does not exist yet (before the first activation).

#include <wx/string.h>

class wxWindow;

enum TimerId : int {
    kScanTimerId = 6000,
    kRefreshTimerId = 6001,
    kRxTimerId = 6002,
};

inline constexpr int kRefreshIntervalMs = 5000;

class Timery {
public:
    virtual ~Timery() = default;

    void StartScanTimer(int intervalMs);  // one-shot
    void StopScanTimer();
    // Relabels `button` (when given) and stops the automatic chart refresh.
    void StopRefreshTimer(const wxString& label, wxWindow* button);
    // Sets the receive ring back to its start, then ticks every `intervalMs`.
    void StartRxTimer(int intervalMs);
    void StopRxTimer();
};

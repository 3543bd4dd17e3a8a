#pragma once
// The search for the thermometer, one step at a time: each step probes the first port at or
// after comPortNumber that opens, and either arms the next step, starts the link on the port
// that answered, or reports that no port answered.

#include <string>

#include "link/link_shared.h"

namespace zek::link {

// Highest COM number the search tries; comPortNumber ends one past it when none answered.
inline constexpr int kLastSearchedPort = 254;
// Re-arm delays of the next step.
inline constexpr int kRetryAfterFailedReopenMs = 100;
inline constexpr int kNextPortAfterProbeMs = 110;

// Status texts (UTF-8).
inline constexpr const char* kStatusFoundSuffix = "  OK";
inline constexpr const char* kStatusNotFound = "COM nie podłączony";

// What a step needs from the program around it (status control, timers, worker thread).
class DiscoveryActions {
public:
    virtual ~DiscoveryActions() = default;
    // At the start of a search: stop processing received bytes, RequestStop() the running
    // link and give its worker time to close the port.
    virtual void StopLinkForNewSearch() = 0;
    // Writes `text` into the status control, after clearing it when `clear` is set.
    virtual void ShowStatus(bool clear, const std::string& text) = 0;
    virtual void StopScanTimer() = 0;
    // Arms the next step, once, `ms` from now.
    virtual void StartScanTimer(int ms) = 0;
    // The thermometer answered on comPortNumber: prepare the link, start its worker and
    // the processing of received bytes.
    virtual void StartLink() = 0;
};

// One step. comPortNumber holds the port to try next; 1 begins a new search.
void DiscoveryStep(LinkShared& shared, DiscoveryActions& actions);

}  // namespace zek::link

#include "link/discovery.h"

#include <array>
#include <atomic>
#include <string>

#include "link/port_settings.h"
#include "link/probe_reply.h"
#include "serial/ccomm.h"

namespace zek::link {
namespace {

constexpr int kFirstSearchedPort = 1;

bool OpenForSearch(serial::CComm& comm, int portNumber) {
    return OpenLinkPort(comm, portNumber, baudRates[kThermometerBaudIndex]);
}

// Advances comPortNumber to the first port that opens and leaves it open; false when the
// numbers ran out first.
bool OpenNextPort(serial::CComm& comm, std::atomic<int>& portNumber) {
    if (portNumber.load() > kLastSearchedPort) return false;
    while (!OpenForSearch(comm, portNumber.load())) {
        if (++portNumber > kLastSearchedPort) return false;
    }
    return true;
}

// Sends the probe to the open port and judges what comes back.
bool ProbeAnswered(serial::CComm& comm) {
    comm.WriteBuffer(kProbeCommand.data(), static_cast<std::uint16_t>(kProbeCommand.size()));
    // One byte more than is read, so the reply always ends in a NUL.
    std::array<std::uint8_t, kProbeReplyLength + 1> reply{};
    const std::uint16_t count =
        comm.ReadWithTimeout(reply.data(), kProbeReplyLength, kProbeTimeoutMs);
    return ProbeReplyAccepted(reply.data(), count);
}

void ArmNextStep(DiscoveryActions& actions, int delayMs) {
    actions.StopScanTimer();
    actions.StartScanTimer(delayMs);
}

}  // namespace

void DiscoveryStep(LinkShared& shared, DiscoveryActions& actions) {
    serial::CComm comm;
    auto& portNumber = shared.comPortNumber;
    if (portNumber.load() == kFirstSearchedPort) actions.StopLinkForNewSearch();

    if (!OpenNextPort(comm, portNumber)) {
        actions.ShowStatus(true, kStatusNotFound);
        return;
    }
    actions.ShowStatus(true, "COM" + std::to_string(portNumber.load()));
    comm.ClosePort();

    // Opened a moment ago, yet someone else may have taken it since.
    if (!OpenForSearch(comm, portNumber.load())) {
        ArmNextStep(actions, kRetryAfterFailedReopenMs);
        ++portNumber;
        return;
    }
    const bool answered = ProbeAnswered(comm);
    // The worker opens the port again for itself; the rest of the reply is discarded here.
    comm.ClosePort();
    if (!answered) {
        ++portNumber;
        ArmNextStep(actions, kNextPortAfterProbeMs);
        return;
    }
    actions.ShowStatus(false, kStatusFoundSuffix);
    actions.StartLink();
}

}  // namespace zek::link

#pragma once
// What the GUI thread and the receive worker share: the ring, the transmit queue, the park
// gate and the link variables, one instance for the whole program.
//
// Stops are counted in a link generation: every worker remembers the generation it was
// created for and ends once that has moved on. A stop therefore reaches a worker whatever
// it is doing, including one whose port never opens, and a worker finishing an open attempt
// cannot undo a stop made meanwhile.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "link/park_gate.h"
#include "link/rx_ring.h"
#include "link/tx_queue.h"
#include "serial/line_settings.h"

namespace zek::link {

// Baud rates by baudIndex: the rates the port layer supports.
inline constexpr const auto& baudRates = serial::kBaudRates;
// The thermometer's rate, 19200 baud.
inline constexpr int kThermometerBaudIndex = 4;
// How often the received bytes are taken from the ring and parsed: at the line rate the ring
// (kRingSize) holds about half a second. A tick that comes later loses nothing (what the ring
// cannot take waits in the worker's backlog), it only lets the bytes wait longer.
inline constexpr int kReceiveTickMs = 50;
// The longest the GUI thread waits for stopped workers to release the port and end. A stopped
// worker ends within one pass (at most about a second, for a write the device does not take),
// and a wait returns the moment it has: the bound only counts on a computer so busy that the
// thread gets no time, and a short one there lets a new search pass over the thermometer's
// port or the program end under a thread still on its way out.
inline constexpr std::chrono::milliseconds kWorkerEndBound{10000};

class LinkShared {
public:
    RxRing ring;
    TxQueue tx;
    ParkGate gate;

    // Written by the GUI thread before a worker starts; read by the worker when it opens.
    std::atomic<int> comPortNumber{0};
    std::atomic<int> baudIndex{0};
    // 1 while a worker holds (or keeps trying to open) the port.
    std::atomic<std::uint8_t> linkActive{0};
    // 1 while the current link's worker has its port open: 0 after a loss until it reopens.
    std::atomic<std::uint8_t> portOpen{0};

    // GUI: the state a newly found thermometer starts with, set before its worker starts.
    void PrepareLink();
    // GUI: queues the measurement trigger and wakes the worker to send it;
    // false when an earlier trigger is still pending (the new one is dropped).
    bool QueueTrigger();

    // GUI: hands the received bytes still to be parsed to `parse(std::string_view)`, which
    // returns how many leading bytes it is done with; those leave the ring, the rest (an
    // incomplete record) waits for its remainder, unless it fills the ring
    // (RxRing::ConsumeParsed). The worker is parked only when bytes wait; the park also wakes a
    // worker that waits for room in a full ring.
    template <typename Parse>
    void TakePending(Parse&& parse) {
        if (!ring.HasPending()) return;
        ParkedScope parked(gate);
        ring.ConsumeParsed(parse(ring.Pending()));
    }

    // GUI: every worker running now closes its port and ends; linkActive drops to 0.
    void RequestStop();
    // GUI: a stop, then the wait until every worker has released its port and ended, at most
    // `bound`; tells whether they all have.
    bool StopAndWait(std::chrono::milliseconds bound);

    // Worker side.
    std::uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }
    bool IsCurrent(std::uint64_t generation) const { return Generation() == generation; }
    // Sets linkActive to 1 unless a stop has come since `generation`; tells which.
    bool MarkLinkActive(std::uint64_t generation);

private:
    // Makes a stop and an activation exclusive, so an activation never lands after a stop.
    std::mutex stopMutex_;
    std::atomic<std::uint64_t> generation_{0};
};

}  // namespace zek::link

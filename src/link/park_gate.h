#pragma once
// The park handshake: how the GUI thread gets the receive ring to itself.
//
// The GUI thread parks the worker, works on the ring and releases it. Park() returns only
// once every running worker stands at its checkpoint between two passes (or at once when
// none runs); the mutex hands everything the worker did before it over to the GUI thread,
// and everything the GUI thread did while parked back to the worker.
//
// The gate also owns the wake descriptor the worker waits on between passes, so that a
// park, a stop or a queued trigger cuts a wait short.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zek::link {

class ParkGate {
public:
    ParkGate();
    ~ParkGate();
    ParkGate(const ParkGate&) = delete;
    ParkGate& operator=(const ParkGate&) = delete;

    // GUI side. Park and Release come in pairs and may nest: the worker goes on only after
    // the outermost Release.
    void Park();
    void Release();

    // Whether any worker is between its start and its end.
    bool AnyWorkerRunning();
    // Waits until no worker runs, at most `bound`; tells whether none runs.
    bool WaitUntilNoWorker(std::chrono::milliseconds bound);

    // Worker side.
    void WorkerStarted();
    void WorkerEnded();
    // At the top of every loop iteration: holds the worker here while it is parked.
    void Checkpoint();

    // A readable descriptor while a wake is pending; -1 if the system gave none.
    int WakeFd() const { return wakeFd_; }
    // Any thread: cuts the worker's current or next wait short.
    void Wake();
    // Worker: forgets wakes already taken into account.
    void DrainWake();
    // Worker: waits up to `timeoutMs` for a wake, then drains it.
    void WaitForWake(int timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int parkDepth_ = 0;
    int runningWorkers_ = 0;
    int parkedWorkers_ = 0;
    int wakeFd_ = -1;
};

// Parks the worker for the lifetime of the scope.
class ParkedScope {
public:
    explicit ParkedScope(ParkGate& gate) : gate_(gate) { gate_.Park(); }
    ~ParkedScope() { gate_.Release(); }
    ParkedScope(const ParkedScope&) = delete;
    ParkedScope& operator=(const ParkedScope&) = delete;

private:
    ParkGate& gate_;
};

}  // namespace zek::link

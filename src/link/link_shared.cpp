#include "link/link_shared.h"

namespace zek::link {

void LinkShared::PrepareLink() {
    // A worker of the previous link that has not ended yet must not write meanwhile.
    ParkedScope parked(gate);
    baudIndex.store(kThermometerBaudIndex);
    portOpen.store(0);
    tx.Reset();
    ring.Reset();
}

bool LinkShared::QueueTrigger() {
    if (!tx.QueueTrigger()) return false;
    gate.Wake();
    return true;
}

void LinkShared::RequestStop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        linkActive.store(0);
        generation_.fetch_add(1);
    }
    gate.Wake();
}

bool LinkShared::StopAndWait(std::chrono::milliseconds bound) {
    RequestStop();
    return gate.WaitUntilNoWorker(bound);
}

bool LinkShared::MarkLinkActive(std::uint64_t generation) {
    std::lock_guard<std::mutex> lock(stopMutex_);
    if (!IsCurrent(generation)) return false;
    linkActive.store(1);
    return true;
}

}  // namespace zek::link
